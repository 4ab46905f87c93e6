#pragma once
#include "client/GlProgram.h"
#include "client/GlVertexBuffer.h"

#include "client/Gl.h"

#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class World;
class MeshRenderer;
class ModelRenderer;
class LineRenderer;
class SpriteRenderer;
class ParticleSystem;
class PathGenerator;
class MeshFilter;
} // namespace engine

namespace client {

// Where the frame is seen from. View and Projection follow the engine's conventions
// (camera space x right, y up, z forward; depth 0..1); the renderer converts to GL.
struct ViewPoint {
    glm::mat4 View{1.0f};
    glm::mat4 Projection{1.0f};
    glm::vec3 Eye{0.0f};
    uint32_t Layers = 0xFFFFFFFFu; // drawn layers, one bit each
    // Drawn over the picture already there with the depth cleared (a second camera).
    bool Over = false;
};

// Engine depth 0..1 to GL's -1..1, the only place the engine's clip space meets GL's.
glm::mat4 ToGlClip(const glm::mat4& engineProjection);

// Draws a world's render model with OpenGL 3.3 core, in shaders that GLES 3.0 can also run.
// Everything solid is a unit mesh drawn instanced; lines, sprites, particles and ribbons
// are camera-facing triangles rebuilt each frame in reused buffers.
class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL 3.3 context. False with a message when the shaders do not build.
    bool Init(std::string& error);
    void Render(engine::World& world, const ViewPoint& view, int width, int height);
    // The CPU half of Render: what to draw this frame, in instance order. No GL.
    void Prepare(engine::World& world, const ViewPoint& view);

    // Of the last Render: scene draw calls, and live navigation agents.
    int DrawCalls() const { return _drawCalls; }
    // Of the last Prepare: the instanced runs (one draw call each, two with the outline) and
    // the instances in them.
    size_t SolidRuns() const { return _ranges.size(); }
    size_t SolidInstances() const { return _all.size(); }
    int LiveAgents() const { return _liveAgents; }
    // World box around everything the last Collect found; false when nothing was.
    bool Bounds(glm::vec3& min, glm::vec3& max) const;
    // Walks the world once without drawing and measures it (for framing a camera before the first frame).
    void Collect(engine::World& world);

private:
    struct Instance {
        glm::mat4 Model;
        glm::vec4 Color;
    };
    enum class Mesh { Cube, Sphere, Plane, Count };
    struct GpuMesh {
        GLuint Vao = 0, Vbo = 0, Ibo = 0;
        GLsizei IndexCount = 0;
    };
    // A run of instances of one mesh, drawn with one call.
    struct Range {
        Mesh Kind;
        size_t First, Count;
        bool Outlined;
    };
    struct DynVertex {
        glm::vec3 Position;
        glm::vec4 Color;
        glm::vec2 Uv;
    };
    struct DynRange {
        GLuint Texture;
        size_t First, Count;
    };
    void Gather(engine::World& world, const ViewPoint& view);
    void AddInstance(std::vector<Instance>& list, const glm::mat4& m, const glm::vec4& color);
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec4& color);
    void AddSolidMesh(const engine::MeshRenderer* r);
    void AddModel(const engine::ModelRenderer* r);
    void AddLine(const engine::LineRenderer* line, const glm::vec3& eye);
    void AddSprite(const engine::SpriteRenderer* sprite, const glm::vec3& right, const glm::vec3& up);
    void AddParticles(const engine::ParticleSystem* particles, const glm::vec3& right, const glm::vec3& up);
    void AddPath(engine::PathGenerator* path);
    void AddMeshFilter(const engine::MeshFilter* filter);
    GLuint TextureFor(const std::string& path);
    void Grow(const glm::vec3& p);

    // Uniform locations, looked up once when the programs are built (-1: not in that program).
    struct Locations {
        GLint ViewProj = -1, Eye = -1, Viewport = -1, FogCount = -1, FogColor = -1, FogDensity = -1, Ambient = -1,
              LightDir = -1, LightColor = -1, Inflate = -1, Flat = -1, FlatColor = -1, Tex = -1;
    };
    static Locations LocationsOf(const GlProgram& program);
    void SetFrameUniforms(GlProgram& program, const Locations& loc, const glm::mat4& viewProj, const glm::vec3& eye,
                          int width, int height);
    void DrawInstances(bool outlinePass, float outlineWidth, const glm::vec4& outlineColor);
    void DrawDynamic();

    GlProgram _lit, _unlit;
    Locations _litLoc, _unlitLoc;
    GpuMesh _meshes[static_cast<int>(Mesh::Count)];
    GLuint _instanceVbo = 0;
    size_t _instanceCapacity = 0;
    GlVertexBuffer _dynamic; // sprites, lines and trails, written each frame
    GLuint _white = 0;

    std::vector<Instance> _byMesh[static_cast<int>(Mesh::Count)];
    std::vector<Instance> _all;
    std::vector<Range> _ranges;
    std::vector<DynVertex> _dyn;
    std::vector<DynRange> _dynRanges;
    struct SpriteQuad {
        GLuint Texture;
        DynVertex V[6];
    };
    std::vector<SpriteQuad> _sprites;
    std::vector<uint32_t> _spriteOrder;

    std::unordered_map<std::string, GLuint> _textures;

    glm::vec3 _boundsMin{0.0f}, _boundsMax{0.0f};
    bool _hasBounds = false;
    bool _measuring = false;
    int _drawCalls = 0;
    int _liveAgents = 0;
};

} // namespace client
