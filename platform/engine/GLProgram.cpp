/*
 * Loads a shader program's two source files through FileUtils and keeps their paths and text,
 * handing the object out only when both loads succeed.
 */
#include "engine/GLProgram.h"

#include "engine/FileUtils.h"

namespace engine {

GLProgram* GLProgram::createWithFilenames(const std::string& vShaderFilename,
                                          const std::string& fShaderFilename) {
    auto* program = new GLProgram();
    if (program->initWithFilenames(vShaderFilename, fShaderFilename)) {
        program->autorelease();
        return program;
    }
    // Not yet autoreleased at this point, so it is deleted directly.
    delete program;
    return nullptr;
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    FileUtils* files = FileUtils::getInstance();
    std::string vertex;
    std::string fragment;
    if (!files->getContents(vShaderFilename, &vertex) || vertex.empty()) return false;
    if (!files->getContents(fShaderFilename, &fragment) || fragment.empty()) return false;
    // Members change only after both reads succeed, so a failed call leaves the earlier paths and
    // sources untouched.
    vertexFile_ = vShaderFilename;
    fragmentFile_ = fShaderFilename;
    vertexSource_ = std::move(vertex);
    fragmentSource_ = std::move(fragment);
    return true;
}

}  // namespace engine
