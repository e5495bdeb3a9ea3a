/*
 * Supplies the SQL text for the score and day-pick tables: the numbered steps that create them and
 * the statements that fill and read them. Each statement comes in two spellings, ?N for SQLite and
 * $N for PostgreSQL, with the same parameter numbers in both, so callers bind alike whichever back
 * end runs. The ranking queries sort by the same columns, in the same order, as the indexes made
 * in step 1, so a changed ORDER BY needs a matching index.
 */
#include "Schema.h"

namespace zserver {

// The statements must run in list order, since the indexes need their table. A number without a
// step gives an empty list. Databases that already hold version 1 do not run step 1 again, so a
// later schema change belongs under a new number.
std::vector<std::string> MigrationSteps(int v, Dialect) {
    // Types are spelled so that both back ends read them alike (BIGINT is an integer in
    // SQLite's affinity rules).
    if (v == 1)
        return {
            "CREATE TABLE players ("
            " id_user TEXT PRIMARY KEY,"
            " name TEXT NOT NULL,"
            " avatar TEXT NOT NULL,"
            " country TEXT NOT NULL,"
            " score BIGINT NOT NULL,"
            " wins BIGINT NOT NULL DEFAULT 0,"
            " losses BIGINT NOT NULL DEFAULT 0,"
            " fails BIGINT NOT NULL DEFAULT 0,"
            " best_at BIGINT NOT NULL)",
            // Ties go to whoever reached the score first.
            "CREATE INDEX players_by_score ON players (score DESC, best_at, id_user)",
            "CREATE INDEX players_by_country ON players (country, score DESC, best_at, id_user)",
            "CREATE INDEX players_by_wins ON players (wins DESC, score DESC, best_at, id_user)",
            "CREATE TABLE day_picks ("
            " kind TEXT NOT NULL,"
            " day TEXT NOT NULL,"
            " reply TEXT NOT NULL,"
            " PRIMARY KEY (kind, day))",
        };
    return {};
}

// A first post inserts a row; a later one for the same id_user keeps the best score and adds the
// counters. With 500 stored at time 10, a post of 400 or 500 at time 20 leaves both values, while
// 600 gives 600 and 20. The right-hand sides all see the old row, so best_at still compares with
// the old score.
const char* UpsertScoreSql(Dialect d) {
    if (d == Dialect::Sqlite)
        return "INSERT INTO players (id_user, name, avatar, country, score, wins, losses, fails, best_at)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"
               " ON CONFLICT (id_user) DO UPDATE SET"
               " name = excluded.name, avatar = excluded.avatar, country = excluded.country,"
               " best_at = CASE WHEN excluded.score > players.score THEN excluded.best_at ELSE players.best_at END,"
               " score = MAX(players.score, excluded.score),"
               " wins = players.wins + excluded.wins, losses = players.losses + excluded.losses,"
               " fails = players.fails + excluded.fails";
    // GREATEST stands in for the two-argument MAX above, because PostgreSQL has MAX only as an
    // aggregate.
    return "INSERT INTO players (id_user, name, avatar, country, score, wins, losses, fails, best_at)"
           " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)"
           " ON CONFLICT (id_user) DO UPDATE SET"
           " name = excluded.name, avatar = excluded.avatar, country = excluded.country,"
           " best_at = CASE WHEN excluded.score > players.score THEN excluded.best_at ELSE players.best_at END,"
           " score = GREATEST(players.score, excluded.score),"
           " wins = players.wins + excluded.wins, losses = players.losses + excluded.losses,"
           " fails = players.fails + excluded.fails";
}

// The unique id_user comes last so that rows equal in score and time still have one fixed order.
const char* TopScoresSql(Dialect d) {
    return d == Dialect::Sqlite ? "SELECT name, avatar, score FROM players ORDER BY score DESC, best_at, id_user LIMIT ?1"
                                : "SELECT name, avatar, score FROM players ORDER BY score DESC, best_at, id_user LIMIT $1";
}

const char* TopCountrySql(Dialect d) {
    return d == Dialect::Sqlite
               ? "SELECT name, avatar, score FROM players WHERE country = ?1 ORDER BY score DESC, best_at, id_user LIMIT ?2"
               : "SELECT name, avatar, score FROM players WHERE country = $1 ORDER BY score DESC, best_at, id_user LIMIT $2";
}

// Wins decide the order, but the column returned is still the score.
const char* TopMultiplayerSql(Dialect d) {
    return d == Dialect::Sqlite
               ? "SELECT name, avatar, score FROM players ORDER BY wins DESC, score DESC, best_at, id_user LIMIT ?1"
               : "SELECT name, avatar, score FROM players ORDER BY wins DESC, score DESC, best_at, id_user LIMIT $1";
}

const char* SelectPickSql(Dialect d) {
    return d == Dialect::Sqlite ? "SELECT reply FROM day_picks WHERE kind = ?1 AND day = ?2"
                                : "SELECT reply FROM day_picks WHERE kind = $1 AND day = $2";
}

// A conflicting insert succeeds without changing anything, so the caller must read the row back to
// learn which reply holds.
const char* InsertPickSql(Dialect d) {
    return d == Dialect::Sqlite ? "INSERT INTO day_picks (kind, day, reply) VALUES (?1, ?2, ?3) ON CONFLICT (kind, day) DO NOTHING"
                                : "INSERT INTO day_picks (kind, day, reply) VALUES ($1, $2, $3) ON CONFLICT (kind, day) DO NOTHING";
}

}  // namespace zserver
