// The catalogue as start-up hands it over (core/hand_over_table.h): each
// class after its super-class, then the class extensions, each only to
// the hosts that know the class it extends.  Every extension module gets
// the hidden shared "Debugging" as its one property.
#include "core/hand_over_table.h"

#include "catalog/catalog.h"
#include "catalog/debugging_property.h"

namespace zrk {

namespace {

// Hosts after this one know the SegmentedControl extension.
constexpr double kSegmentedControlExtensionAfter = 2010.03;
// Hosts from this one on have the Desktop control classes.
constexpr double kDesktopControlsFrom = 2021.03;

// Addresses of the records, constants, never their values, so the order
// of initialisation does not matter.
// clang-format off
// NOLINTNEXTLINE(cppcoreguidelines-interfaces-global-init)
constinit const HandOverRow kRecords[] = {
    // NSControlZRK is the super-class of the path and segmented controls.
    {.record = &NSControlZRKClass,               .kind = HandOverKind::Class},
    {.record = &NSPathControlZRKClass,           .kind = HandOverKind::Class},
    {.record = &NSPathComponentCellZRKClass,     .kind = HandOverKind::Class},
    {.record = &NSSegmentedControlZRKClass,      .kind = HandOverKind::Class},
    {.record = &SegmentedControlExtension,       .kind = HandOverKind::ClassExtension, .hosts = HostsGetting::After, .hostVersion = kSegmentedControlExtensionAfter},
    {.record = &ControlExtension,                .kind = HandOverKind::ClassExtension},
    {.record = &DesktopControlExtension,         .kind = HandOverKind::ClassExtension, .hosts = HostsGetting::From,  .hostVersion = kDesktopControlsFrom},
    {.record = &DesktopSegmentedButtonExtension, .kind = HandOverKind::ClassExtension, .hosts = HostsGetting::From,  .hostVersion = kDesktopControlsFrom},
};
// clang-format on

}  // namespace

// NOLINTNEXTLINE(cppcoreguidelines-interfaces-global-init)
constinit const HandOverTable CatalogueHandOver = {
    .records = kRecords,
    .extensionModuleProperty = &DebuggingProperty,
};

}  // namespace zrk
