/*
 * Passes the block's own indices to the statement builder's end instruction.
 */
#include "program/blocks/ProgrammingEndElement.h"

#include "program/ProgrammingStatement.h"

unsigned char* ProgrammingEndElement::emit(ElementBase& block, ProgrammingStatement& out) {
    return out.end(block.getNextIndex(), block.getProIndex());
}
