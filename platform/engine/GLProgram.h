#pragma once
// A shader program built from a vertex and a fragment shader file. The
// stand-in compiles nothing: it keeps the files' paths and sources and a name
// by which drawing and tests tell programs apart. Nodes hold the program they
// are drawn with (Node::setGLProgram).
#include <string>

#include "engine/Ref.h"

namespace engine {

class GLProgram : public Ref {
public:
    // Both files are found through the search paths; null (nothing built) when
    // either cannot be read or is empty. The result is autoreleased.
    static GLProgram* createWithFilenames(const std::string& vShaderFilename,
                                          const std::string& fShaderFilename);

    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);

    const std::string& getVertexShaderFile() const { return vertexFile_; }
    const std::string& getFragmentShaderFile() const { return fragmentFile_; }
    const std::string& getVertexShaderSource() const { return vertexSource_; }
    const std::string& getFragmentShaderSource() const { return fragmentSource_; }

    // Empty until the creator names it.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    GLProgram() = default;

private:
    std::string vertexFile_;
    std::string fragmentFile_;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::string name_;
};

}  // namespace engine
