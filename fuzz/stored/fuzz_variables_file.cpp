// Feeds arbitrary bytes to the editor's variables file programmingVar/Variable.json. The
// register numbers stay in range, and a variable that was added is listed in the next visit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "program/ProgrammingData.h"

namespace {

// Back to what a fresh model knows: no variable read yet and no register handed out. The
// next visit reads the file again, and the input frees what it read.
void forgetVariables(ProgrammingData* editor) {
    editor->getMapLocalVar().clear();
    editor->clearMapTemVar();
    editor->getVecLocalVar().clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = fuzzfolder::writable("fuzz-variables");
    // One editor model for the run: making one loads the shaders, which is no part of
    // reading the file.
    static ProgrammingData* editor = ProgrammingData::getInstance();
    const std::string path = folder + "programmingVar/Variable.json";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->createDirectory(folder + "programmingVar/")) std::abort();
    if (!files->writeDataToFile(data, size, path)) std::abort();

    editor->getVecLocalVar();
    const int value = editor->getVarValue("fuzzed");
    if (value < 0 || value > 127) std::abort();
    const bool added = editor->addVariable("zz-new");
    forgetVariables(editor);
    if (added) {
        bool listed = false;
        for (const std::string& name : editor->getVecLocalVar()) listed = listed || name == "zz-new";
        if (!listed) std::abort();
    }
    editor->removeVariable("zz-new");
    forgetVariables(editor);
    fuzzfolder::removeKeptAside(path);
    return 0;
}
