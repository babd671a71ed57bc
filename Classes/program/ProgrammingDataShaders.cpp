// The three shader programs of the programming data store.
#include "program/ProgrammingData.h"

#include "app/MyGLProgram.h"
#include "config/ConfigDataManager.h"
#include "engine/GLProgram.h"

namespace {

void hold(engine::GLProgram*& held, engine::GLProgram* program) {
    if (program == held) {
        return;
    }
    if (program != nullptr) {
        program->retain();
    }
    if (held != nullptr) {
        held->release();
    }
    held = program;
}

// Built from the current skin's "Shader/<stem>.vert" and ".frag", named after
// its colour kind; null when the files cannot be read.
engine::GLProgram* build(const char* stem, MyGLProgram::ColorType kind) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const std::string path = std::string("Shader/") + stem;
    engine::GLProgram* program = engine::GLProgram::createWithFilenames(
        config->fullPathForSkin(path + ".vert"), config->fullPathForSkin(path + ".frag"));
    if (program != nullptr) {
        program->setName(MyGLProgram::programName(kind));
    }
    return program;
}

}  // namespace

void ProgrammingData::loadShaders() {
    setColorNormal(build("ccShader_Normal", MyGLProgram::ColorNormal));
    setColorAvgBlackWhite(build("ccShader_Avg_Black_White", MyGLProgram::ColorAvgBlackWhite));
    setColorContrary(build("ccShader_Contrary", MyGLProgram::ColorContrary));
}

engine::GLProgram* ProgrammingData::getColorNormal() const { return m_colorNormal; }
void ProgrammingData::setColorNormal(engine::GLProgram* program) { hold(m_colorNormal, program); }
engine::GLProgram* ProgrammingData::getColorAvgBlackWhite() const { return m_colorAvgBlackWhite; }
void ProgrammingData::setColorAvgBlackWhite(engine::GLProgram* program) {
    hold(m_colorAvgBlackWhite, program);
}
engine::GLProgram* ProgrammingData::getColorContrary() const { return m_colorContrary; }
void ProgrammingData::setColorContrary(engine::GLProgram* program) { hold(m_colorContrary, program); }
