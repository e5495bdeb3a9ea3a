// The one schema both back ends keep, as versioned steps, and the statements the service
// runs. Placeholders only: no value is ever spliced into SQL text.
#pragma once
#include <string>
#include <vector>

namespace zserver {

enum class Dialect { Sqlite, Postgres };

// The statements that bring a database from version v-1 to v.
std::vector<std::string> MigrationSteps(int v, Dialect d);

// $1 id_user, $2 name, $3 avatar, $4 country, $5 score, $6 win, $7 lose, $8 fail, $9 now (µs)
const char* UpsertScoreSql(Dialect d);
// $1 limit
const char* TopScoresSql(Dialect d);
// $1 country, $2 limit
const char* TopCountrySql(Dialect d);
// $1 limit
const char* TopMultiplayerSql(Dialect d);
// $1 kind, $2 day
const char* SelectPickSql(Dialect d);
// $1 kind, $2 day, $3 reply; leaves an existing pick alone
const char* InsertPickSql(Dialect d);

}  // namespace zserver
