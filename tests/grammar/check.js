// Reads statements as JSON lines ({"builder", "dialect": "tsql" | "plsql",
// "text"}) from standard input and parses each with the grammar of its
// dialect. Prints one JSON line per statement a grammar refuses, with the
// parser's messages; exits 1 when there is any.
const { antlr4tsSQL, SQLDialect } = require('antlr4ts-sql');
const readline = require('readline');

const parsers = { tsql: new antlr4tsSQL(SQLDialect.TSQL), plsql: new antlr4tsSQL(SQLDialect.PLSQL) };

function refusals(dialect, text) {
  const sql = parsers[dialect];
  const found = [];
  const listener = { syntaxError: (recognizer, symbol, line, column, message) => found.push(`${line}:${column} ${message.length > 160 ? message.slice(0, 160) + "…" : message}`) };
  const parser = sql.getParser(sql.getTokens(text, [listener]), [listener]);
  sql.getParseTree(parser);
  return found;
}

let refused = 0;
const lines = readline.createInterface({ input: process.stdin });
lines.on('line', (line) => {
  if (!line.trim()) return;
  const statement = JSON.parse(line);
  const errors = refusals(statement.dialect, statement.text);
  if (errors.length > 0) {
    ++refused;
    console.log(JSON.stringify({ ...statement, errors }));
  }
});
lines.on('close', () => process.exit(refused > 0 ? 1 : 0));
