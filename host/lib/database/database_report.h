// What inspect says of the database records a plug-in registered: one
// line per record for a person, one object per record for tools.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/lib/database/database_records.h"

namespace zrk::host {

// "Database engine, version 2, flags1 0x1: closeDatabase, directSQLSelect"
std::string DatabaseRecordLine(const DatabaseRecord &record);
nlohmann::ordered_json DatabaseRecordJson(const DatabaseRecord &record);

}  // namespace zrk::host
