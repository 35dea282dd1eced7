#pragma once

#include <string>

namespace Platform {

// A linked vertex and fragment shader pair, owned: deleted with the object. The GL context must be
// current wherever it is made, used and destroyed.
class GlProgram {
public:
    // Throws std::runtime_error with the compiler's log when a stage does not compile or link.
    GlProgram(const std::string& vertexSource, const std::string& fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    // -1 for a uniform the shaders do not use.
    int Uniform(const char* name) const;

private:
    unsigned _id { 0 };
};

} // namespace Platform
