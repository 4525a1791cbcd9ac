#include "host/lib/instances/host_classes.h"

#include "host/lib/declarations/declaration.h"

namespace zrk::host {

namespace {

struct HostClass {
  const char *name;
  const char *superName;  // null for a root class
};

// clang-format off
constexpr HostClass kHostClasses[] = {
    // exceptions
    {.name = "RuntimeException",              .superName = nullptr},
    {.name = "PlatformNotSupportedException", .superName = "RuntimeException"},
    {.name = "OutOfMemoryException",          .superName = "RuntimeException"},
    {.name = "OutOfBoundsException",          .superName = "RuntimeException"},
    {.name = "IllegalCastException",          .superName = "RuntimeException"},
    {.name = "NilObjectException",            .superName = "RuntimeException"},
    {.name = "UnsupportedOperationException", .superName = "RuntimeException"},
    {.name = "InvalidArgumentException",      .superName = "RuntimeException"},
    // controls, in both generations of the framework
    {.name = "Control",                       .superName = nullptr},
    {.name = "RectControl",                   .superName = "Control"},
    {.name = "SegmentedControl",              .superName = "RectControl"},
    {.name = "DesktopControl",                .superName = nullptr},
    {.name = "DesktopUIControl",              .superName = "DesktopControl"},
    {.name = "DesktopSegmentedButton",        .superName = "DesktopUIControl"},
    // others that plug-ins inherit from
    {.name = "Database",                      .superName = nullptr},
    {.name = "RowSet",                        .superName = nullptr},
    {.name = "Window",                        .superName = nullptr},
    {.name = "DesktopWindow",                 .superName = nullptr},
    // files
    {.name = "FolderItem",                    .superName = nullptr},
    // drawing
    {.name = "Graphics",                      .superName = nullptr},
};
// clang-format on

// The properties of each class that plug-ins read and assign by name, with
// what a new object holds: a control the script makes stands nowhere on a
// window yet, a FolderItem names no file, a Database is connected to
// nothing.
// clang-format off
constexpr HostProperty kHostProperties[] = {
    // exceptions
    {.owner = "RuntimeException", .name = "Message",            .initial = "",      .type = ValueType::String,  .readOnly = false},
    {.owner = "RuntimeException", .name = "ErrorNumber",        .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "RuntimeException", .name = "Reason",             .initial = "",      .type = ValueType::String,  .readOnly = false},
    // controls, as the older framework names them
    {.owner = "Control",          .name = "Name",               .initial = "",      .type = ValueType::String,  .readOnly = true},
    {.owner = "Control",          .name = "Index",              .initial = "-1",    .type = ValueType::Int64,   .readOnly = true},
    {.owner = "Control",          .name = "Handle",             .initial = "0",     .type = ValueType::Int64,   .readOnly = true},
    {.owner = "Control",          .name = "MouseX",             .initial = "0",     .type = ValueType::Int64,   .readOnly = true},
    {.owner = "Control",          .name = "MouseY",             .initial = "0",     .type = ValueType::Int64,   .readOnly = true},
    {.owner = "Control",          .name = "PanelIndex",         .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "RectControl",      .name = "Left",               .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "RectControl",      .name = "Top",                .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "RectControl",      .name = "Width",              .initial = "80",    .type = ValueType::Int64,   .readOnly = false},
    {.owner = "RectControl",      .name = "Height",             .initial = "22",    .type = ValueType::Int64,   .readOnly = false},
    {.owner = "RectControl",      .name = "Enabled",            .initial = "True",  .type = ValueType::Boolean, .readOnly = false},
    {.owner = "RectControl",      .name = "Visible",            .initial = "True",  .type = ValueType::Boolean, .readOnly = false},
    {.owner = "RectControl",      .name = "HelpTag",            .initial = "",      .type = ValueType::String,  .readOnly = false},
    {.owner = "RectControl",      .name = "TabIndex",           .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "RectControl",      .name = "TabStop",            .initial = "True",  .type = ValueType::Boolean, .readOnly = false},
    {.owner = "RectControl",      .name = "Transparent",        .initial = "False", .type = ValueType::Boolean, .readOnly = false},
    {.owner = "RectControl",      .name = "LockLeft",           .initial = "False", .type = ValueType::Boolean, .readOnly = false},
    {.owner = "RectControl",      .name = "LockTop",            .initial = "False", .type = ValueType::Boolean, .readOnly = false},
    {.owner = "RectControl",      .name = "LockRight",          .initial = "False", .type = ValueType::Boolean, .readOnly = false},
    {.owner = "RectControl",      .name = "LockBottom",         .initial = "False", .type = ValueType::Boolean, .readOnly = false},
    // controls, as the newer framework names them
    {.owner = "DesktopControl",   .name = "Name",               .initial = "",      .type = ValueType::String,  .readOnly = true},
    {.owner = "DesktopControl",   .name = "Index",              .initial = "-1",    .type = ValueType::Int64,   .readOnly = true},
    {.owner = "DesktopControl",   .name = "Handle",             .initial = "0",     .type = ValueType::Ptr,     .readOnly = true},
    {.owner = "DesktopControl",   .name = "MouseX",             .initial = "0",     .type = ValueType::Int64,   .readOnly = true},
    {.owner = "DesktopControl",   .name = "MouseY",             .initial = "0",     .type = ValueType::Int64,   .readOnly = true},
    {.owner = "DesktopControl",   .name = "PanelIndex",         .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "DesktopUIControl", .name = "Left",               .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "DesktopUIControl", .name = "Top",                .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "DesktopUIControl", .name = "Width",              .initial = "80",    .type = ValueType::Int64,   .readOnly = false},
    {.owner = "DesktopUIControl", .name = "Height",             .initial = "22",    .type = ValueType::Int64,   .readOnly = false},
    {.owner = "DesktopUIControl", .name = "Enabled",            .initial = "True",  .type = ValueType::Boolean, .readOnly = false},
    {.owner = "DesktopUIControl", .name = "Visible",            .initial = "True",  .type = ValueType::Boolean, .readOnly = false},
    {.owner = "DesktopUIControl", .name = "Tooltip",            .initial = "",      .type = ValueType::String,  .readOnly = false},
    {.owner = "DesktopUIControl", .name = "TabIndex",           .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "DesktopUIControl", .name = "AllowTabStop",       .initial = "True",  .type = ValueType::Boolean, .readOnly = false},
    {.owner = "DesktopUIControl", .name = "Transparent",        .initial = "False", .type = ValueType::Boolean, .readOnly = false},
    // windows
    {.owner = "Window",           .name = "Title",              .initial = "",      .type = ValueType::String,  .readOnly = false},
    {.owner = "Window",           .name = "Left",               .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "Window",           .name = "Top",                .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "Window",           .name = "Width",              .initial = "600",   .type = ValueType::Int64,   .readOnly = false},
    {.owner = "Window",           .name = "Height",             .initial = "400",   .type = ValueType::Int64,   .readOnly = false},
    {.owner = "Window",           .name = "Visible",            .initial = "True",  .type = ValueType::Boolean, .readOnly = false},
    {.owner = "DesktopWindow",    .name = "Title",              .initial = "",      .type = ValueType::String,  .readOnly = false},
    {.owner = "DesktopWindow",    .name = "Left",               .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "DesktopWindow",    .name = "Top",                .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "DesktopWindow",    .name = "Width",              .initial = "600",   .type = ValueType::Int64,   .readOnly = false},
    {.owner = "DesktopWindow",    .name = "Height",             .initial = "400",   .type = ValueType::Int64,   .readOnly = false},
    {.owner = "DesktopWindow",    .name = "Visible",            .initial = "True",  .type = ValueType::Boolean, .readOnly = false},
    // databases
    {.owner = "Database",         .name = "DatabaseName",       .initial = "",      .type = ValueType::String,  .readOnly = false},
    {.owner = "Database",         .name = "Host",               .initial = "",      .type = ValueType::String,  .readOnly = false},
    {.owner = "Database",         .name = "UserName",           .initial = "",      .type = ValueType::String,  .readOnly = false},
    {.owner = "Database",         .name = "Password",           .initial = "",      .type = ValueType::String,  .readOnly = false},
    {.owner = "Database",         .name = "DatabaseFile",       .initial = "",      .type = ValueType::Object,  .readOnly = false},
    {.owner = "Database",         .name = "Port",               .initial = "0",     .type = ValueType::Int64,   .readOnly = false},
    {.owner = "Database",         .name = "IsConnected",        .initial = "False", .type = ValueType::Boolean, .readOnly = true},
    // the engine's last error when one stands behind (database_errors.h)
    {.owner = "Database",         .name = "Error",              .initial = "False", .type = ValueType::Boolean, .readOnly = true},
    {.owner = "Database",         .name = "ErrorCode",          .initial = "0",     .type = ValueType::Int64,   .readOnly = true},
    {.owner = "Database",         .name = "ErrorMessage",       .initial = "",      .type = ValueType::String,  .readOnly = true},
    // files: a new FolderItem names nothing that exists
    {.owner = "FolderItem",       .name = "Name",               .initial = "",      .type = ValueType::String,  .readOnly = false},
    {.owner = "FolderItem",       .name = "DisplayName",        .initial = "",      .type = ValueType::String,  .readOnly = true},
    {.owner = "FolderItem",       .name = "NativePath",         .initial = "",      .type = ValueType::String,  .readOnly = true},
    {.owner = "FolderItem",       .name = "ShellPath",          .initial = "",      .type = ValueType::String,  .readOnly = true},
    {.owner = "FolderItem",       .name = "URLPath",            .initial = "",      .type = ValueType::String,  .readOnly = true},
    {.owner = "FolderItem",       .name = "Exists",             .initial = "False", .type = ValueType::Boolean, .readOnly = true},
    {.owner = "FolderItem",       .name = "Directory",          .initial = "False", .type = ValueType::Boolean, .readOnly = true},
    {.owner = "FolderItem",       .name = "IsFolder",           .initial = "False", .type = ValueType::Boolean, .readOnly = true},
    {.owner = "FolderItem",       .name = "IsReadable",         .initial = "False", .type = ValueType::Boolean, .readOnly = true},
    {.owner = "FolderItem",       .name = "IsWriteable",        .initial = "False", .type = ValueType::Boolean, .readOnly = true},
    {.owner = "FolderItem",       .name = "Locked",             .initial = "False", .type = ValueType::Boolean, .readOnly = false},
    {.owner = "FolderItem",       .name = "Visible",            .initial = "True",  .type = ValueType::Boolean, .readOnly = false},
    {.owner = "FolderItem",       .name = "Length",             .initial = "0",     .type = ValueType::UInt64,  .readOnly = true},
    {.owner = "FolderItem",       .name = "Count",              .initial = "0",     .type = ValueType::Int64,   .readOnly = true},
    // drawing: both generations' names of one setting share its value
    // (graphics_record.cpp); a size of 0 is the host's default
    {.owner = "Graphics",         .name = "Width",              .initial = "0",      .type = ValueType::Int64,   .readOnly = true},
    {.owner = "Graphics",         .name = "Height",             .initial = "0",      .type = ValueType::Int64,   .readOnly = true},
    {.owner = "Graphics",         .name = "DrawingColor",       .initial = "0",      .type = ValueType::Color,   .readOnly = false},
    {.owner = "Graphics",         .name = "ForeColor",          .initial = "0",      .type = ValueType::Color,   .readOnly = false},
    {.owner = "Graphics",         .name = "PenSize",            .initial = "1",      .type = ValueType::Double,  .readOnly = false},
    {.owner = "Graphics",         .name = "PenWidth",           .initial = "1",      .type = ValueType::Int64,   .readOnly = false},
    {.owner = "Graphics",         .name = "PenHeight",          .initial = "1",      .type = ValueType::Int64,   .readOnly = false},
    {.owner = "Graphics",         .name = "FontName",           .initial = "System", .type = ValueType::String,  .readOnly = false},
    {.owner = "Graphics",         .name = "TextFont",           .initial = "System", .type = ValueType::String,  .readOnly = false},
    {.owner = "Graphics",         .name = "FontSize",           .initial = "0",      .type = ValueType::Double,  .readOnly = false},
    {.owner = "Graphics",         .name = "TextSize",           .initial = "0",      .type = ValueType::Double,  .readOnly = false},
    {.owner = "Graphics",         .name = "Bold",               .initial = "False",  .type = ValueType::Boolean, .readOnly = false},
    {.owner = "Graphics",         .name = "Italic",             .initial = "False",  .type = ValueType::Boolean, .readOnly = false},
    {.owner = "Graphics",         .name = "Underline",          .initial = "False",  .type = ValueType::Boolean, .readOnly = false},
    {.owner = "Graphics",         .name = "ScaleX",             .initial = "1",      .type = ValueType::Double,  .readOnly = false},
    {.owner = "Graphics",         .name = "ScaleY",             .initial = "1",      .type = ValueType::Double,  .readOnly = false},
    {.owner = "Graphics",         .name = "AntiAliased",        .initial = "True",   .type = ValueType::Boolean, .readOnly = false},
};
// clang-format on

// The Object properties above whose values are of one class.
struct HeldClass {
  const char *owner;
  const char *name;
  const char *heldClass;
};
// clang-format off
constexpr HeldClass kHeldClasses[] = {
    {.owner = "Database", .name = "DatabaseFile", .heldClass = "FolderItem"},
};
// clang-format on

const HostClass *Find(std::string_view name) {
  for (const HostClass &c : kHostClasses) {
    if (SameName(c.name, name)) return &c;
  }
  return nullptr;
}

}  // namespace

const HostProperty *FindHostProperty(std::string_view className, std::string_view name) {
  for (const std::string &owner : HostClassLineage(className)) {
    for (const HostProperty &p : kHostProperties) {
      if (SameName(p.owner, owner) && SameName(p.name, name)) return &p;
    }
  }
  return nullptr;
}

std::string_view HeldClassOf(const HostProperty &property) {
  for (const HeldClass &c : kHeldClasses) {
    if (SameName(c.owner, property.owner) && SameName(c.name, property.name)) return c.heldClass;
  }
  return {};
}

bool IsHostClassName(std::string_view name) { return Find(name) != nullptr; }

std::string HostSuperClassName(std::string_view name) {
  const HostClass *found = Find(name);
  return found != nullptr && found->superName != nullptr ? found->superName : "";
}

std::vector<std::string> HostClassLineage(std::string_view name) {
  std::vector<std::string> lineage{std::string(name)};
  // The table has no cycles; the bound only keeps a bad edit from looping.
  for (std::size_t i = 0; i < std::size(kHostClasses); ++i) {
    std::string super = HostSuperClassName(lineage.back());
    if (super.empty()) break;
    lineage.push_back(std::move(super));
  }
  return lineage;
}

}  // namespace zrk::host
