#pragma once
// Texts a person would read empty: a key the library asked the text table for that a
// shipped language file lacks or holds empty. Every test program that reaches the text
// table fails the test during which that happened (tests/support/texts/MissingTextCheck.cpp).

namespace testsupport {

// Takes what the table recorded since the last call and adds one failure for each key
// that a shipped language file has no text for, naming the key, where it was asked for
// and the files that lack it. Keys both files hold are dropped (a test may load a table
// of its own, or none).
void failOnMissingTexts();

}  // namespace testsupport
