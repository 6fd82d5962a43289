#include "engine/backend/gl/GlProgram.h"

#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/ContentError.h"

namespace engine {

namespace {

constexpr const char* kBuiltinNames[] = {
    "tf_ObjectToWorld", "tf_NormalToWorld",  "tf_MatrixV",    "tf_MatrixP",        "tf_MatrixVP",
    "tf_MatrixMVP",     "tf_CameraPosition", "tf_Time",       "tf_LightDirection", "tf_LightColor",
    "tf_AmbientLight",  "tf_FogColor",       "tf_FogDensity", "tf_LogDepth",
};
static_assert(std::size(kBuiltinNames) == static_cast<size_t>(Builtin::Count));
// Every per-instance value a shader may have gets an attribute, within the sixteen that any GL has.
static_assert(std::size(kInstanceValueNames) == Shader::kMaxPerInstance);
static_assert(kInstanceValueAttribute + Shader::kMaxPerInstance <= 16);

// KHR_parallel_shader_compile's question whether a program's build has ended.
constexpr GLenum kCompletionStatus = 0x91B1;

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

// A fault in a stage's source is the source file's, wherever it is shared; the shader that met it is named
// beside it.
[[noreturn]] void FailStage(const Shader& shader, ShaderStage stage, const std::string& what) {
    const bool vertex = stage == ShaderStage::Vertex;
    const std::string& file = vertex ? shader.vertexFile : shader.fragmentFile;
    const std::string stageName = vertex ? "vertex" : "fragment";
    if (file.empty()) throw ContentError(shader.name, "", "the " + stageName + " shader " + what);
    throw ContentError(file, "", "the " + stageName + " shader of " + shader.name + " " + what);
}

GLuint BeginStage(const Shader& shader, GlslDialect dialect, ShaderStage stage,
                  std::span<const InstancedParameter> perInstance) {
    std::string source;
    try {
        source = ComposeGlsl(dialect, stage,
                             stage == ShaderStage::Vertex ? shader.vertexSource : shader.fragmentSource,
                             perInstance);
    } catch (const std::invalid_argument& e) {
        FailStage(shader, stage, std::string("is refused: ") + e.what());
    }
    const GLuint object =
        glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = source.c_str();
    glShaderSource(object, 1, &text, nullptr);
    glCompileShader(object);
    return object;
}

// Throws the stage's fault, if it did not compile.
void CheckStage(const Shader& shader, ShaderStage stage, GLuint object) {
    GLint ok = GL_FALSE;
    glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) FailStage(shader, stage, "does not compile: " + InfoLog(object, false));
}

DefaultTexture DefaultNamed(const std::string& name) {
    if (name == "black") return DefaultTexture::Black;
    if (name == "grey") return DefaultTexture::Grey;
    return DefaultTexture::White;
}

}  // namespace

GlProgram::GlProgram(const Shader& shader, GlslDialect dialect, bool instanced)
    : GlProgram(shader, dialect, instanced, Begun{}) {
    Finish(shader);
}

std::unique_ptr<GlProgram> GlProgram::Begin(const Shader& shader, GlslDialect dialect, bool instanced) {
    return std::unique_ptr<GlProgram>(new GlProgram(shader, dialect, instanced, Begun{}));
}

GlProgram::GlProgram(const Shader& shader, GlslDialect dialect, bool instanced, Begun) {
    std::vector<InstancedParameter> slots;
    if (instanced)
        for (const ShaderProperty& p : shader.properties)
            if (p.perInstance) {
                slots.push_back({p.id.Name(), p.type == PropertyType::Float});
                perInstance.push_back({p.id, p.type});
            }
    vertex = BeginStage(shader, dialect, ShaderStage::Vertex, slots);
    try {
        fragment = BeginStage(shader, dialect, ShaderStage::Fragment, slots);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    for (GLuint i = 0; i < std::size(kAttributeNames); ++i)
        glBindAttribLocation(id, i, kAttributeNames[i]);
    if (instanced) {
        glBindAttribLocation(id, kInstanceMatrixAttribute, kInstanceMatrixName);
        for (GLuint i = 0; i < slots.size(); ++i)
            glBindAttribLocation(id, kInstanceValueAttribute + i, kInstanceValueNames[i]);
    }
    glLinkProgram(id);
}

bool GlProgram::BuildEnded() const {
    GLint ended = GL_TRUE;
    glGetProgramiv(id, kCompletionStatus, &ended);
    return ended == GL_TRUE;
}

void GlProgram::Finish(const Shader& shader) {
    if (Finished()) return;
    // The stages' outcomes are asked for only now: asking waits for the driver's build.
    const GLuint stages[] = {std::exchange(vertex, 0), std::exchange(fragment, 0)};
    try {
        CheckStage(shader, ShaderStage::Vertex, stages[0]);
        CheckStage(shader, ShaderStage::Fragment, stages[1]);
        GLint ok = GL_FALSE;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE)
            throw std::runtime_error(shader.name + ": the shader does not link: " + InfoLog(id, true));
    } catch (...) {
        for (GLuint stage : stages)
            glDeleteShader(stage);
        glDeleteProgram(std::exchange(id, 0));
        throw;
    }
    for (GLuint stage : stages)
        glDeleteShader(stage);
    ReadLocations(shader);
}

void GlProgram::ReadLocations(const Shader& shader) {
    for (size_t b = 0; b < builtins.size(); ++b)
        builtins[b] = glGetUniformLocation(id, kBuiltinNames[b]);
    // Sampler units are set once here; the program bound before is bound again after, so the renderer's
    // record of GL state stays true.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(id);
    int nextUnit = 0;
    for (const ShaderProperty& p : shader.properties) {
        Parameter parameter{p.id,
                            p.type,
                            glGetUniformLocation(id, p.id.Name().c_str()),
                            -1,
                            p.defaultFloat,
                            p.defaultColor,
                            DefaultNamed(p.defaultTexture)};
        if (p.type == PropertyType::Texture) {
            parameter.unit = nextUnit++;
            if (parameter.location >= 0) glUniform1i(parameter.location, parameter.unit);
        }
        parameters.push_back(std::move(parameter));
    }
    glUseProgram(static_cast<GLuint>(previous));
}

GlProgram::~GlProgram() {
    // The stages of a build never finished go with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glDeleteProgram(id);
}

}  // namespace engine
