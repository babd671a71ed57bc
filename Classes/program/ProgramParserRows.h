#pragma once

#include <vector>

// One keyword row of the statement text compiler.
struct StatementRow {
    // Text the statement head must contain.
    const char* test;
    // Exact head length the row also needs; 0 for any.
    int headLength;
    // Fields of instruction bytes 0-9 (see ProgramParserRows.cpp).
    const char* layout;
    // Written after the hex text on the echo line.
    const char* label;
    // Line ends written after the echo line.
    int extraLineEnds;
};

// The 47 rows in test order.
const std::vector<StatementRow>& statementRows();
