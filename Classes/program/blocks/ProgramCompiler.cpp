#include "program/blocks/ProgramCompiler.h"

#include <utility>
#include <vector>

#include "app/base/ExactCast.h"
#include "program/InstructionFormat.h"
#include "program/ProgrammingData.h"
#include "program/ProgrammingStatement.h"
#include "program/blocks/ElementBase.h"
#include "program/blocks/LoopElement.h"

namespace {

// How many blocks ahead a pass over the numbered list asks for a block's lines.
constexpr std::size_t kPrefetchAhead = 8;

struct LoopCounters {
    int infinite = ProgramCompiler::kFirstInfiniteLoop;
    int count = ProgramCompiler::kFirstCountLoop;
    int time = ProgramCompiler::kFirstTimeLoop;
    bool overflow = false;

    void number(LoopElement& loop) {
        int* counter = nullptr;
        int first = 0;
        switch (loop.getLoopMode()) {
            case LoopElement::Mode::Infinite:
                counter = &infinite;
                first = ProgramCompiler::kFirstInfiniteLoop;
                break;
            case LoopElement::Mode::Count:
                counter = &count;
                first = ProgramCompiler::kFirstCountLoop;
                break;
            case LoopElement::Mode::Time:
                counter = &time;
                first = ProgramCompiler::kFirstTimeLoop;
                break;
            case LoopElement::Mode::Other:
                return;
        }
        if (*counter >= first + ProgramCompiler::kLoopsPerMode) overflow = true;
        loop.setLoopIndex((*counter)++);
    }
};

// `empties`, when given, receives the blocks that emit nothing.
int numberBlocks(ElementBase* first, std::vector<ElementBase*>& list, bool forSave, LoopCounters* loops,
                 std::vector<ElementBase*>* empties = nullptr) {
    int total = 0;
    // Only the blocks still to come after a body wait on the stack: a chain, or a
    // group of one block, is walked without taking any memory.
    std::vector<ElementBase*> stack;
    const auto following = [&stack]() -> ElementBase* {
        if (stack.empty()) return nullptr;
        ElementBase* next = stack.back();
        stack.pop_back();
        return next;
    };
    const unsigned long walk = ElementBase::nextWalk();
    ElementBase* block = first;
    while (block) {
        if (!block->firstVisit(walk)) {
            block = following();
            continue;
        }
        if (forSave) {
            block->setCurIndex(static_cast<int>(list.size()));
        } else {
            const int count = block->getSentenceCount();
            block->setCurIndex(total);
            total += count;
            if (count == 0 && empties) empties->push_back(block);
        }
        // Loops are known by their row, which lies beside the links, rather than by
        // the text of their type name, which lies further off.
        if (loops && block->getLoopPart() == LoopPart::Loop) {
            if (auto* loop = exactFirstCast<LoopElement>(block)) loops->number(*loop);
        }
        list.push_back(block);
        // Body 1 is visited first, then body 2, the next block last: the last of these
        // there is is visited now, the others wait in reverse.
        ElementBase* now = nullptr;
        for (ElementBase* below :
             {block->getNextElement(), block->getCenterElement2(), block->getCenterElement1()}) {
            if (!below) continue;
            if (now) stack.push_back(now);
            now = below;
        }
        block = now ? now : following();
    }
    return forSave ? static_cast<int>(list.size()) : total;
}

// A block that emits nothing is only a jump target: it takes the number of the
// block that runs after it. That is the block numbered after it everywhere but
// at the end of an if/else's first body, where the block numbered next is the
// head of the second body and a jump there would run the wrong branch.
// Every block of a run of such blocks takes the number the run leads to: the
// run is followed once, not once per block (thousands of sensor blocks with no
// sensor on the list emit nothing).
void pointEmptyBlocksAtTheirSuccessors(const std::vector<ElementBase*>& empties) {
    // A block of the list is marked by the walk that tells what is known of it:
    // not yet followed, on the run being followed, or followed, to a block that
    // emits or to none.
    const unsigned long waiting = ElementBase::nextWalk();
    const unsigned long onRun = ElementBase::nextWalk();
    const unsigned long pointed = ElementBase::nextWalk();
    const unsigned long nowhere = ElementBase::nextWalk();
    for (ElementBase* block : empties) block->firstVisit(waiting);
    const std::size_t limit = ElementBase::walkStepLimit();
    std::vector<ElementBase*> run;
    for (ElementBase* first : empties) {
        if (!first->metIn(waiting)) continue;
        run.clear();
        ElementBase* target = first;
        bool found = false;
        for (std::size_t steps = 0; target && steps < limit; ++steps) {
            if (target->metIn(pointed)) {
                found = true;
                break;
            }
            // A run that comes back to itself, or to a run that led nowhere, leads nowhere.
            if (target->metIn(nowhere) || target->metIn(onRun)) break;
            if (target->metIn(waiting)) {
                target->firstVisit(onRun);
                run.push_back(target);
            } else if (target->getSentenceCount() != 0) {
                found = true;
                break;
            }
            target = target->getCenterNextElement();
        }
        // A block already pointed holds the number its run led to.
        const int number = found ? target->getCurIndex() : 0;
        for (ElementBase* block : run) {
            if (found) {
                block->setCurIndex(number);
                block->firstVisit(pointed);
            } else {
                block->firstVisit(nowhere);
            }
        }
    }
}

// The block that runs after each block of the numbered list, asked in list
// order: getCenterNextElement() without its climb. A block without a follower
// takes its container's successor; the container lies earlier in the list and
// is kept here while its bodies are passed, so that blocks nested thousands
// deep are not climbed out of once each.
class Successors {
public:
    ElementBase* of(ElementBase* block) {
        ElementBase* successor = block->getNextElement();
        if (!successor) {
            ElementBase* c1 = block->getProCenterElement1();
            ElementBase* container = c1 ? c1 : block->getProCenterElement2();
            if (container && container->metIn(open_)) {
                // The containers above it on the stack are passed: their bodies were listed before.
                while (containers_.back().first != container) {
                    containers_.back().first->firstVisit(passed_);
                    containers_.pop_back();
                }
                successor = containers_.back().second;
            } else if (container) {
                successor = block->getCenterNextElement();
            }
        }
        if ((block->getCenterElement1() || block->getCenterElement2()) && block->firstVisit(open_)) {
            containers_.emplace_back(block, successor);
        }
        return successor;
    }

private:
    const unsigned long open_ = ElementBase::nextWalk();
    const unsigned long passed_ = ElementBase::nextWalk();
    std::vector<std::pair<ElementBase*, ElementBase*>> containers_;
};

// True when the emitted list holds one instruction per counted statement (the
// end block's included) and every jump of every instruction lands inside it.
bool targetsInside(int total) {
    const std::vector<unsigned char*>& list = ProgrammingStatement::getInstance()->getVecBYTE();
    if (list.size() != static_cast<std::size_t>(total) + 1) return false;
    const auto read = [](const unsigned char* at) { return (static_cast<std::size_t>(at[0]) << 8) | at[1]; };
    for (const unsigned char* instruction : list) {
        if (read(instruction + InstructionFormat::kNextOffset) >= list.size()) return false;
        if (read(instruction + InstructionFormat::kSecondTargetOffset) >= list.size()) return false;
    }
    return true;
}

}  // namespace

int ProgramCompiler::setElementCurIndex(ElementBase* first, std::vector<ElementBase*>& list, bool forSave) {
    LoopCounters loops;
    return numberBlocks(first, list, forSave, forSave ? nullptr : &loops);
}

ProgramCompiler::Result ProgramCompiler::compile(ElementBase* start) {
    Result result;
    ProgrammingStatement::deleteProgrammingStatement();
    ProgrammingData* data = ProgrammingData::getInstance();
    data->clearVecSensor();
    data->clearMapContainScreen();
    data->clearMapContainVirBtn();
    data->clearMapTemVar();
    if (!start) {
        result.refusal = Refusal::Faulty;
        result.error = "no start block";
        return result;
    }
    LoopCounters loops;
    std::vector<ElementBase*> empties;
    // Room for every block there is and the end block: the list is not copied as it grows.
    result.blocks.reserve(ElementBase::liveBlockCount() + 1);
    const int total = numberBlocks(start, result.blocks, false, &loops, &empties);
    if (loops.overflow) {
        // A loop number past its mode's range would collide with another mode's.
        result.refusal = Refusal::TooManyLoops;
        result.error = "too many loops of one kind";
        result.blocks.clear();
        return result;
    }
    if (total >= InstructionFormat::kMaxStatementCount) {
        // The end block's number would not fit the 16-bit jump fields.
        result.refusal = Refusal::TooManyStatements;
        result.error = "more statements than the instructions can address";
        result.blocks.clear();
        return result;
    }
    ElementBase* end = ElementBase::createWithType(elementTypes().ProgrammingEndE);
    if (!end) {
        result.refusal = Refusal::Faulty;
        result.error = "no end block";
        result.blocks.clear();
        return result;
    }
    end->retain();
    ElementBase* last = start->getLastElement();
    last->setNextElementWithPro(end);
    end->setCurIndex(total);
    result.blocks.push_back(end);
    if (end->getSentenceCount() == 0) empties.push_back(end);
    pointEmptyBlocksAtTheirSuccessors(empties);
    // A block's targets are its own two fields, set from the numbers of others. An
    // emit reads its own targets and may read those of the block listed after it (a
    // rocker those of its companion, its next block, which has no body between): the
    // targets are set one block ahead of the emits, in one pass over the list. A
    // program too large for the cache is then fetched once here, not twice.
    const std::vector<ElementBase*>& blocks = result.blocks;
    Successors successors;
    const auto target = [&successors](ElementBase* block) {
        block->setProIndex(0);
        block->setNextIndex(0);
        block->setTargets(successors.of(block));
    };
    ProgrammingStatement::getInstance()->reserve(static_cast<std::size_t>(total) + 1);
    target(blocks[0]);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i + kPrefetchAhead < blocks.size()) blocks[i + kPrefetchAhead]->prefetchForPass();
        if (i + 1 < blocks.size()) target(blocks[i + 1]);
        blocks[i]->getStatement();
    }
    last->setNextElementWithPro(nullptr);
    result.blocks.pop_back();
    end->release();
    result.statementCount = total;
    if (data->getVarRegistersExhausted()) {
        result.refusal = Refusal::NoRegisterLeft;
        result.error = "no register left for a variable";
        return result;
    }
    if (!targetsInside(total)) {
        // Blocks that emitted other than they counted, or a jump past the end:
        // the controller would run what is not there.
        result.refusal = Refusal::Faulty;
        result.error = "a jump points outside the program";
        ProgrammingStatement::deleteProgrammingStatement();
        return result;
    }
    result.ok = true;
    return result;
}

unsigned char* ProgramCompiler::compileAlone(ElementBase& block) {
    ProgrammingStatement::deleteProgrammingStatement();
    block.resetProNextIndex();
    return block.getStatement();
}
