#pragma once
// The bridge to the Java part's SQL store (the Java class PelfinLocalStorage).
// The library hands each complete SQL statement, as text, to the static
// method chosen by what the statement does; none of them reports whether the
// statement succeeded. A query comes back as one answer text:
//
//   rows "@&" cols "@&" cell "@&" cell ...
//
// with (rows + 1) x cols cells in row order, the column names first. The Java
// part percent-encodes every cell so the separator cannot occur inside one:
// '%' is sent as "%25", '@' as "%40", '&' as "%26" and a NUL byte as "%00".
// The splitter decodes exactly these four sequences in every piece and leaves
// any other '%' as it is.
//
// Missing class or method: statements do nothing, a query answers empty
// (0 rows, 0 columns, no cells). Engine thread only.
#include <cstddef>
#include <string>
#include <vector>

// A split and decoded answer.
struct LocalStorageAnswer {
    int rows = 0;
    int cols = 0;
    // Column names, then the result rows; may hold fewer or more cells than
    // the counts promise when the answer is malformed.
    std::vector<std::string> cells;

    // True when every cell of result row `row` (counted from 1) is present.
    bool hasRow(int row) const;
    // Column `col` of result row `row` (0 is the row of column names);
    // call only when hasRow(row) or row == 0 with enough cells.
    const std::string& cell(int row, int col) const {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                     static_cast<std::size_t>(col)];
    }
};

// Splits at every "@&": the first two pieces are the counts (leading decimal
// digits, 0 without any), every further piece is one decoded cell. An empty
// answer gives one empty piece, so 0 rows, 0 columns, no cells.
LocalStorageAnswer localStorageSplitAnswer(const std::string& answer);
// The percent decoding of one piece (see the top of this file).
std::string localStorageDecodeCell(const char* piece, std::size_t length);

void localStorageOpen();
void localStorageFree();
void localStorageCreateTable(const char* sql);
// Inserts one row; the Java part reports the new row's id afterwards through
// its native "saveID".
void localStorageSetItem(const char* sql);
// Every other statement that changes the database.
void localStorageUpdate(const char* sql);
void localStorageRemoveItem(const char* sql);
void localStorageClearTable(const char* sql);

// Runs a query and answers it split and decoded.
LocalStorageAnswer localStorageQuery(const char* sql);

// Runs a query: the result table holds the cells as NUL-terminated copies in
// answer order (a cell holding a NUL byte ends there) and one null pointer
// after the last; `rows` and `cols` get the counts. Give it back with
// localStorageFreeTable.
char** localStorageGetItem(const char* sql, int& rows, int& cols);
void localStorageFreeTable(char** table);
int localStorageInfo(void* data, int count, char** values, char** names);
