/*
 * Draws a world from one viewpoint in two passes: instanced solid boxes, spheres and planes, then
 * blended triangles built in world space on the CPU. Gather walks the registered components, and
 * the Add methods sort them into _byMesh, _dyn and _sprites. Prepare joins the solids and the
 * crowd into _all, with one run per mesh in _ranges, and Render uploads and draws the lot. Collect
 * runs the same Gather with _measuring on to find the bounds of the scene. Init has to succeed
 * first, with a GL context current for it and for the drawing.
 */
#include "client/Renderer.h"

#include "client/Meshes.h"
#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/crowd/CrowdInstance.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/log/Log.h"
#include "engine/model/ModelRenderer.h"
#include "engine/navigation/Navigation.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/spline/PathGenerator.h"

#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace client {

namespace {

// Has to equal the array sizes and the loop bound of 4 in FOG_GLSL, as SetFrameUniforms uploads
// this many entries.
constexpr int MAX_FOGS = 4;
// The background when no fog feature is active.
const glm::vec3 SKY(0.52f, 0.62f, 0.72f);
// Used for a path whose object has no mesh renderer with a material.
const glm::vec4 PATH_COLOR(0.95f, 0.85f, 0.35f, 1.0f);

// Shared by both programs: the pipeline's fogs, exponential squared in the distance from
// the eye, applied in list order.
const char* FOG_GLSL = R"(
uniform vec3 uEye;
uniform int uFogCount;
uniform vec4 uFogColor[4];
uniform float uFogDensity[4];
vec3 ApplyFog(vec3 c, vec3 world) {
    float d = distance(world, uEye);
    for (int i = 0; i < 4; ++i) {
        if (i >= uFogCount) break;
        float k = d * uFogDensity[i];
        c = mix(uFogColor[i].rgb, c, exp(-k * k));
    }
    return c;
}
)";

// Locations 0 and 1 advance per vertex, 2 to 6 per instance. For the normals, an axis scaled by 2
// has a squared length of 4, so a normal along it becomes 2 * (1 / 4) = 1/2, the inverse scale
// wanted. For the outline, clip space spans 2 units across the viewport: 3 pixels at a width of
// 1920 are 3 * 2 / 1920 = 0.003125, and multiplying by clip.w cancels the later perspective
// divide, so the rim keeps its pixel width at every distance.
const char* LIT_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uInflate; // outline pass: pixels to push the silhouette out
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(iM0, iM1, iM2, iM3);
    vec4 world = model * vec4(aPos, 1.0);
    // Instances are turned and scaled boxes: dividing by the squared axis scales gives the
    // inverse-transpose without a per-vertex inverse.
    mat3 m3 = mat3(model);
    vec3 s2 = max(vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2])), vec3(1e-12));
    vNormal = m3 * (aNormal / s2);
    vWorld = world.xyz;
    vColor = iColor;
    vec4 clip = uViewProj * world;
    if (uInflate > 0.0) {
        // Out from the mesh's centre on screen, so a box's faces move out together.
        vec4 outer = uViewProj * vec4(world.xyz + mat3(model) * aPos * 0.01, 1.0);
        vec2 dir = outer.xy / outer.w - clip.xy / clip.w;
        float len = length(dir);
        if (len > 1e-7) clip.xy += dir / len * uInflate * 2.0 / uViewport * clip.w;
    }
    gl_Position = clip;
}
)";

// The fog code is spliced in after the uniforms because #version has to come first and ApplyFog
// has to be defined before main calls it. _GlobalTint is not among the stored locations:
// ApplyGlobals sets it when the engine's table has that name, and otherwise it stays at GL's
// initial zero, whose alpha means no tint. The outline colour skips light and tint but still takes
// the fog.
std::string LitFs() {
    return std::string(R"(#version 330 core
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 oColor;
uniform vec3 uLightDir;   // the way the light travels
uniform vec3 uLightColor; // colour times intensity
uniform vec3 uAmbient;
uniform int uFlat;        // outline pass: the colour as it is
uniform vec4 uFlatColor;
uniform vec4 _GlobalTint; // a scene-wide tint; its alpha is how much
)") + FOG_GLSL +
           R"(
void main() {
    vec3 c;
    if (uFlat != 0) {
        c = uFlatColor.rgb;
    } else {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        c = vColor.rgb * (uAmbient + uLightColor * diffuse);
        c = mix(c, _GlobalTint.rgb, clamp(_GlobalTint.a, 0.0, 1.0));
    }
    oColor = vec4(ApplyFog(c, vWorld), 1.0);
}
)";
}

// Positions arrive in world space already, so there is no model matrix here. The attribute
// locations have to match the layout given to _dynamic in Init.
const char* UNLIT_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
void main() {
    vWorld = aPos;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Untextured geometry uses this shader too, with the one-pixel white image bound, so the product
// is just the vertex colour. Nearly invisible pixels are dropped before blending, and fog changes
// the colour but leaves the alpha alone.
std::string UnlitFs() {
    return std::string(R"(#version 330 core
precision highp float;
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uTex;
)") + FOG_GLSL +
           R"(
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    if (c.a < 0.01) discard;
    oColor = vec4(ApplyFog(c.rgb, vWorld), c.a);
}
)";
}

// Expects four bytes per pixel. The filter has to be set: GL's default minification filter reads
// mipmaps, and a texture without them would be incomplete and not sample its image. The new
// texture is left bound.
GLuint MakeTexture(int w, int h, const unsigned char* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

glm::vec4 Vec(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

} // namespace

// Turns a projection with depth 0..w into GL's -w..w: z = 0 gives -w, z = w / 2 gives 0 and z = w
// gives w. glm indexes the column first, so [3][2] is the share of w that goes into z. The fix-up
// stands on the left because it acts on the result of the projection.
glm::mat4 ToGlClip(const glm::mat4& p) {
    glm::mat4 depth(1.0f);
    depth[2][2] = 2.0f; // z' = 2z - w
    depth[3][2] = -1.0f;
    return depth * p;
}

Renderer::~Renderer() {
    for (auto& m : _meshes) {
        if (m.Vao) glDeleteVertexArrays(1, &m.Vao);
        if (m.Vbo) glDeleteBuffers(1, &m.Vbo);
        if (m.Ibo) glDeleteBuffers(1, &m.Ibo);
    }
    if (_instanceVbo) glDeleteBuffers(1, &_instanceVbo);
    if (_white) glDeleteTextures(1, &_white);
    // TextureFor stores _white itself for an image it could not load, so those entries are
    // skipped: _white has just been deleted above.
    for (auto& [path, t] : _textures)
        if (t != _white) glDeleteTextures(1, &t);
}

bool Renderer::Init(std::string& error) {
    std::string litFs = LitFs(), unlitFs = UnlitFs();
    if (!_lit.Build(LIT_VS, litFs.c_str(), error) || !_unlit.Build(UNLIT_VS, unlitFs.c_str(), error)) return false;
    _litLoc = LocationsOf(_lit);
    _unlitLoc = LocationsOf(_unlit);

    glGenBuffers(1, &_instanceVbo);
    // One index runs over this array, _meshes and the Mesh values, so the order here has to follow
    // the enum.
    const MeshData data[] = {MakeCube(), MakeSphere(16, 12), MakePlane()};
    for (int i = 0; i < static_cast<int>(Mesh::Count); ++i) {
        GpuMesh& g = _meshes[i];
        const MeshData& d = data[i];
        glGenVertexArrays(1, &g.Vao);
        glBindVertexArray(g.Vao);
        glGenBuffers(1, &g.Vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.Vertices.size() * sizeof(MeshVertex)),
                     d.Vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, Normal)));
        glGenBuffers(1, &g.Ibo);
        // The index buffer binding is part of the vertex array, so this has to happen while g.Vao
        // is bound. The array buffer binding is not; glVertexAttribPointer records it for each
        // attribute instead.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.Indices.size() * sizeof(uint16_t)),
                     d.Indices.data(), GL_STATIC_DRAW);
        g.IndexCount = static_cast<GLsizei>(d.Indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        // The instance attributes are only switched on here and set to step once per instance.
        // Their pointers are left to DrawInstances, which aims them at a different run for each
        // draw.
        for (int k = 0; k < 5; ++k) {
            glEnableVertexAttribArray(2 + k);
            glVertexAttribDivisor(2 + k, 1);
        }
    }
    glBindVertexArray(0);

    _dynamic.Init(sizeof(DynVertex), {{0, 3, GL_FLOAT, offsetof(DynVertex, Position)},
                                      {1, 4, GL_FLOAT, offsetof(DynVertex, Color)},
                                      {2, 2, GL_FLOAT, offsetof(DynVertex, Uv)}});

    // Stands in wherever the unlit shader has no image to sample. TextureFor falls back on it, so
    // it has to exist before the first Gather.
    const unsigned char white[4] = {255, 255, 255, 255};
    _white = MakeTexture(1, 1, white);

    // Clearing a vector keeps its storage, so these lists are refilled frame after frame and
    // allocate again only when a scene outgrows them.
    for (auto& v : _byMesh) v.reserve(1024);
    _all.reserve(8192);
    _ranges.reserve(256);
    _dyn.reserve(8192);
    _dynRanges.reserve(64);
    _sprites.reserve(256);
    _spriteOrder.reserve(256);
    // GL holds an error until it is asked for, so this one query at the end covers the calls
    // above.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while setting up the renderer";
        return false;
    }
    return true;
}

// The first point after a reset sets both corners. Starting from a zero box instead would pull the
// origin into the bounds of a scene that lies far from it.
void Renderer::Grow(const glm::vec3& p) {
    if (!_measuring) return; // only Collect frames the scene; a frame does not pay for it
    if (!_hasBounds) {
        _boundsMin = _boundsMax = p;
        _hasBounds = true;
        return;
    }
    _boundsMin = glm::min(_boundsMin, p);
    _boundsMax = glm::max(_boundsMax, p);
}

// False when no point was added, and the corners then mean nothing. Read this right after Collect:
// the Gather inside the next Render resets _hasBounds.
bool Renderer::Bounds(glm::vec3& min, glm::vec3& max) const {
    min = _boundsMin;
    max = _boundsMax;
    return _hasBounds;
}

// Meant for meshes that fill the unit box, as the cube and the sphere do; the points passed to
// Grow are two of that box's corners moved by m.
void Renderer::AddInstance(std::vector<Instance>& list, const glm::mat4& m, const glm::vec4& color) {
    list.push_back({m, color});
    // The box's centre and two opposite corners are enough for framing.
    Grow(glm::vec3(m * glm::vec4(-0.5f, -0.5f, -0.5f, 1.0f)));
    Grow(glm::vec3(m * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)));
}

// A renderer without a material draws nothing.
void Renderer::AddSolidMesh(const engine::MeshRenderer* r) {
    const engine::Material* mat = r->DrawMaterial();
    if (!mat) return;
    glm::mat4 world = r->GetTransform().LocalToWorld();
    glm::vec4 color = Vec(mat->MainColor);
    const engine::ResolvedMesh& mesh = r->Resolved();
    switch (mesh.Shape) {
    case engine::ResolvedMesh::Primitive::Sphere:
        return AddInstance(_byMesh[static_cast<int>(Mesh::Sphere)], world, color);
    case engine::ResolvedMesh::Primitive::Plane:
        // The plane mesh spans 10 units, not 1, so it bypasses AddInstance and grows the bounds by
        // its own corners at 5 units from the centre.
        _byMesh[static_cast<int>(Mesh::Plane)].push_back({world, color});
        Grow(glm::vec3(world * glm::vec4(-5, 0, -5, 1)));
        Grow(glm::vec3(world * glm::vec4(5, 0, 5, 1)));
        return;
    case engine::ResolvedMesh::Primitive::Cube:
        // For a part of a model the unit cube is first shaped into the part's box and then placed
        // by the object's transform.
        AddInstance(_byMesh[static_cast<int>(Mesh::Cube)], mesh.ModelPart ? world * mesh.PartBox : world, color);
        return;
    }
}

void Renderer::AddModel(const engine::ModelRenderer* r) {
    const engine::Model* model = r->GetModel();
    // The pose is indexed by part below, so a pose whose size does not match the model's parts is
    // not drawn at all.
    if (!r->Visible || !model || r->PartMatrices().size() != model->Parts.size()) return;
    glm::mat4 world = r->GetTransform().LocalToWorld();
    const auto& pose = r->PartMatrices();
    for (int i = 0; i < model->PartCount(); ++i) {
        if (!r->IsPartVisible(i)) continue;
        // Read from the right: the unit cube becomes the part's box, the pose places it within the
        // model, and world places the model in the scene.
        AddInstance(_byMesh[static_cast<int>(Mesh::Cube)], world * pose[static_cast<size_t>(i)] * r->PartBoxMatrix(i),
                    Vec(r->PartColor(i)));
    }
}

// Writes the two triangles a b c and a c d. Render turns culling off before these are drawn, so
// the quad shows from both sides and the winding is free.
void Renderer::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec4& color) {
    // a b c d round the quad; uv 0..1 from a to c.
    _dyn.push_back({a, color, {0, 0}});
    _dyn.push_back({b, color, {1, 0}});
    _dyn.push_back({c, color, {1, 1}});
    _dyn.push_back({a, color, {0, 0}});
    _dyn.push_back({c, color, {1, 1}});
    _dyn.push_back({d, color, {0, 1}});
}

void Renderer::AddLine(const engine::LineRenderer* line, const glm::vec3& eye) {
    const auto& pts = line->Positions;
    glm::vec4 color = Vec(line->LineColor);
    float half = line->Width * 0.5f;
    // Comparing i + 1 with the size keeps an empty list from wrapping round, as size() - 1 would;
    // lists of no or one point draw nothing.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        glm::vec3 a = pts[i], b = pts[i + 1];
        glm::vec3 along = b - a;
        // Across the segment and across the view, so the strip faces the camera.
        glm::vec3 side = glm::cross(along, (a + b) * 0.5f - eye);
        float len = glm::length(side);
        // The cross product vanishes for a segment of no length and for one that points straight
        // at the eye. Neither has a usable side direction, and dividing by len would blow up.
        if (len < 1e-6f) continue;
        // Half the width goes to each side: with a Width of 0.2 the strip reaches 0.1 either way
        // from the line.
        side *= half / len;
        AddQuad(a - side, a + side, b + side, b - side, color);
        Grow(a);
        Grow(b);
    }
}

void Renderer::AddSprite(const engine::SpriteRenderer* s, const glm::vec3& right, const glm::vec3& up) {
    const engine::Transform& t = s->GetTransform();
    glm::vec3 center = t.Position();
    glm::vec3 scale = t.LossyScale();
    // Half extents along the quad's axes: a Size.x of 2 under a scale of 3 gives 3 units to each
    // side of the centre. A billboard takes the camera's axes and ignores the object's rotation,
    // but keeps its scale.
    glm::vec3 r = (s->Billboard ? right : t.Right()) * (s->Size.x * scale.x * 0.5f);
    glm::vec3 u = (s->Billboard ? up : t.Up()) * (s->Size.y * scale.y * 0.5f);
    glm::vec4 color = Vec(s->SpriteColor);
    SpriteQuad q;
    // Sprites wait in their own list, not in _dyn, so that DrawDynamic can group them by texture.
    // The first use of an image loads it here, during Gather, so Collect needs a GL context as
    // well.
    q.Texture = s->Sprite.empty() ? _white : TextureFor(s->Sprite);
    // Images have their first row at the top.
    glm::vec3 bl = center - r - u, br = center + r - u, tr = center + r + u, tl = center - r + u;
    q.V[0] = {bl, color, {0, 1}};
    q.V[1] = {br, color, {1, 1}};
    q.V[2] = {tr, color, {1, 0}};
    q.V[3] = {bl, color, {0, 1}};
    q.V[4] = {tr, color, {1, 0}};
    q.V[5] = {tl, color, {0, 0}};
    _sprites.push_back(q);
    Grow(center);
}

// Particles face the camera through its right and up axes. They leave the bounds alone, so a
// spreading effect does not widen the framing.
void Renderer::AddParticles(const engine::ParticleSystem* ps, const glm::vec3& right, const glm::vec3& up) {
    for (const engine::Particle& p : ps->Particles()) {
        glm::vec3 r = right * (p.Size * 0.5f), u = up * (p.Size * 0.5f);
        AddQuad(p.Position - r - u, p.Position + r - u, p.Position + r + u, p.Position - r + u, Vec(p.Tint));
    }
}

void Renderer::AddPath(engine::PathGenerator* path) {
    const engine::RibbonMesh& mesh = path->Mesh();
    glm::vec4 color = PATH_COLOR;
    if (auto* mr = path->Owner().GetComponent<engine::MeshRenderer>(); mr && mr->DrawMaterial())
        color = Vec(mr->DrawMaterial()->MainColor);
    // The ribbon is indexed but _dyn is drawn without indices, so each index is expanded into a
    // full vertex. Missing texture coordinates become zero and missing normals point up.
    for (uint32_t index : mesh.Indices) {
        if (index >= mesh.Positions.size()) continue;
        glm::vec2 uv = index < mesh.Uvs.size() ? mesh.Uvs[index] : glm::vec2(0.0f);
        // Lifted a hair so the ribbon does not fight with the ground it lies on.
        glm::vec3 n = index < mesh.Normals.size() ? mesh.Normals[index] : glm::vec3(0, 1, 0);
        _dyn.push_back({mesh.Positions[index] + n * 0.01f, color, uv});
        Grow(mesh.Positions[index]);
    }
}

void Renderer::AddMeshFilter(const engine::MeshFilter* filter) {
    const engine::Mesh* mesh = filter->SharedMesh.get();
    if (!mesh) return;
    const glm::mat4 toWorld = filter->GetTransform().LocalToWorld();
    const glm::vec4 color = Vec(filter->MeshColor);
    // Rounds down to whole triangles: 8 indices give 6, and the last two are ignored.
    const size_t count = mesh->Triangles.size() - mesh->Triangles.size() % 3;
    for (size_t i = 0; i < count; i += 3) {
        const uint32_t* t = &mesh->Triangles[i];
        // One bad index drops its whole triangle. Dropping a single vertex would shift every later
        // triangle in _dyn out of step.
        if (t[0] >= mesh->Vertices.size() || t[1] >= mesh->Vertices.size() || t[2] >= mesh->Vertices.size()) continue;
        for (int k = 0; k < 3; ++k) {
            glm::vec3 p(toWorld * glm::vec4(mesh->Vertices[t[k]], 1.0f));
            _dyn.push_back({p, color, glm::vec2(0.0f)});
            Grow(p);
        }
    }
}

// Failures are cached as _white too, so a missing image is searched for and reported once, not in
// each frame.
GLuint Renderer::TextureFor(const std::string& path) {
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second;
    GLuint t = _white;
    auto file = engine::Resources::Find(path, {".png", ".jpg"});
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds, which is the format MakeTexture uploads.
    unsigned char* pixels = file ? stbi_load(file->string().c_str(), &w, &h, &n, 4) : nullptr;
    if (pixels) {
        t = MakeTexture(w, h, pixels);
        stbi_image_free(pixels);
    } else {
        engine::Log::Warning("[client] no image '" + path + "': the sprite is drawn plain");
    }
    _textures.emplace(path, t);
    return t;
}

// Refills the lists from scratch; without a registry they are left empty. Lines, particles, paths
// and mesh filters share _dyn and are drawn in the order of the loops below, which matters because
// blended geometry writes no depth.
void Renderer::Gather(engine::World& world, const ViewPoint& view) {
    for (auto& v : _byMesh) v.clear();
    _dyn.clear();
    _sprites.clear();
    _hasBounds = false;
    auto* nav = world.GetService<engine::Navigation>();
    _liveAgents = nav ? nav->EnabledAgentCount() : 0;
    auto* registry = world.GetService<engine::RenderRegistry>();
    if (!registry) return;
    // Camera axes in world space: the rows of the view matrix.
    glm::vec3 right(view.View[0][0], view.View[1][0], view.View[2][0]);
    glm::vec3 up(view.View[0][1], view.View[1][1], view.View[2][1]);

    // Only what draws: each list holds the enabled components of its kind.
    const uint32_t layers = view.Layers;
    // Bit n of the mask stands for layer n, and the shift binds tighter than the &. With a mask of
    // 5, layers 0 and 2 are seen and layer 1 is not.
    auto seen = [layers](const engine::Component* r) { return (layers >> r->Owner().Layer() & 1u) != 0; };
    for (const auto* r : registry->List<engine::MeshRenderer>().Items())
        if (seen(r)) AddSolidMesh(r);
    for (const auto* r : registry->List<engine::ModelRenderer>().Items())
        if (seen(r)) AddModel(r);
    for (const auto* r : registry->List<engine::LineRenderer>().Items())
        if (seen(r)) AddLine(r, view.Eye);
    for (const auto* r : registry->List<engine::SpriteRenderer>().Items())
        if (seen(r)) AddSprite(r, right, up);
    for (const auto* r : registry->List<engine::ParticleSystem>().Items())
        if (seen(r)) AddParticles(r, right, up);
    for (auto* r : registry->List<engine::PathGenerator>().Items())
        if (seen(r)) AddPath(r);
    for (const auto* r : registry->List<engine::MeshFilter>().Items())
        if (seen(r)) AddMeshFilter(r);
}

// Measures the scene without drawing it, using a default view. Gather does not visit the crowd, so
// the positions of its active members are added here.
void Renderer::Collect(engine::World& world) {
    ViewPoint none;
    _measuring = true;
    Gather(world, none);
    if (auto* system = world.GetService<engine::CrowdSystem>())
        for (auto* inst : system->Instances)
            if (inst && inst->IsActiveAndEnabled()) Grow(inst->GetTransform().Position());
    _measuring = false;
}

// A uniform the program does not use yields -1, and GL ignores writes to location -1. That is why
// both programs can share one struct and one SetFrameUniforms.
Renderer::Locations Renderer::LocationsOf(const GlProgram& program) {
    Locations loc;
    loc.ViewProj = program.Uniform("uViewProj");
    loc.Eye = program.Uniform("uEye");
    loc.Viewport = program.Uniform("uViewport");
    loc.FogCount = program.Uniform("uFogCount");
    loc.FogColor = program.Uniform("uFogColor");
    loc.FogDensity = program.Uniform("uFogDensity");
    loc.Ambient = program.Uniform("uAmbient");
    loc.LightDir = program.Uniform("uLightDir");
    loc.LightColor = program.Uniform("uLightColor");
    loc.Inflate = program.Uniform("uInflate");
    loc.Flat = program.Uniform("uFlat");
    loc.FlatColor = program.Uniform("uFlatColor");
    loc.Tex = program.Uniform("uTex");
    return loc;
}

void Renderer::SetFrameUniforms(GlProgram& program, const Locations& loc, const glm::mat4& viewProj,
                                const glm::vec3& eye, int width, int height) {
    // Has to come before the writes below, which go to the program in use. It stays in use
    // afterwards, and DrawInstances and DrawDynamic rely on that.
    glUseProgram(program.Id());
    glUniformMatrix4fv(loc.ViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(loc.Eye, 1, glm::value_ptr(eye));
    glUniform2f(loc.Viewport, static_cast<float>(width), static_cast<float>(height));

    glm::vec4 colors[MAX_FOGS]{};
    float densities[MAX_FOGS]{};
    int fogs = 0;
    // Fogs come from the first renderer's features, in list order; active ones beyond MAX_FOGS are
    // passed over so the arrays do not overflow.
    if (auto* pipeline = engine::RenderPipeline::Current())
        if (auto* list = pipeline->RendererDataList(); list && !list->empty())
            for (const auto& f : list->front()->Features)
                if (auto* fog = dynamic_cast<engine::FogFeature*>(f.get()); fog && fog->IsActive() && fogs < MAX_FOGS) {
                    colors[fogs] = Vec(fog->FogColor);
                    densities[fogs] = fog->Density;
                    ++fogs;
                }
    glUniform1i(loc.FogCount, fogs);
    // The whole arrays are uploaded, unused zero entries included; uFogCount stops the shader's
    // loop before it reaches them.
    glUniform4fv(loc.FogColor, MAX_FOGS, glm::value_ptr(colors[0]));
    glUniform1fv(loc.FogDensity, MAX_FOGS, densities);

    glm::vec3 ambient(engine::RenderSettings::AmbientLight.r, engine::RenderSettings::AmbientLight.g,
                      engine::RenderSettings::AmbientLight.b);
    // Without a sun the black light colour leaves ambient light alone, and the direction is just a
    // valid placeholder.
    glm::vec3 lightDir(0, -1, 0), lightColor(0.0f);
    if (auto* sun = engine::DirectionalLight::Main()) {
        lightDir = glm::normalize(sun->Direction());
        lightColor = glm::vec3(sun->LightColor.r, sun->LightColor.g, sun->LightColor.b) * sun->Intensity;
    }
    glUniform3fv(loc.Ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(loc.LightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(loc.LightColor, 1, glm::value_ptr(lightColor));
    program.ApplyGlobals();
}

// Draws one instanced call per run in _ranges. It needs _lit in use and _all already in
// _instanceVbo. The outline pass repeats the runs marked as outlined; an inflation of 0 in the
// normal pass skips that branch of the vertex shader.
void Renderer::DrawInstances(bool outlinePass, float outlineWidth, const glm::vec4& outlineColor) {
    glUniform1f(_litLoc.Inflate, outlinePass ? outlineWidth : 0.0f);
    glUniform1i(_litLoc.Flat, outlinePass ? 1 : 0);
    glUniform4fv(_litLoc.FlatColor, 1, glm::value_ptr(outlineColor));
    for (const Range& r : _ranges) {
        if (outlinePass && !r.Outlined) continue;
        const GpuMesh& g = _meshes[static_cast<int>(r.Kind)];
        glBindVertexArray(g.Vao);
        // glVertexAttribPointer ties each attribute to the buffer bound at that moment, so this
        // binding has to precede the calls below.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        // No base instance in GL 3.3 / GLES 3.0: point the attributes at the run instead.
        auto base = static_cast<uintptr_t>(r.First * sizeof(Instance));
        // A matrix attribute takes four locations, one per column, here 2 to 5; the colour follows
        // at 6.
        for (int k = 0; k < 4; ++k)
            glVertexAttribPointer(2 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + static_cast<uintptr_t>(k) * sizeof(glm::vec4)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, Color)));
        glDrawElementsInstanced(GL_TRIANGLES, g.IndexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(r.Count));
        ++_drawCalls;
    }
}

// Appends the sprites to _dyn, so it has to run once per Gather. Example: 12 strip vertices and
// sprites with textures 7, 5 and 7 give the ranges white 0 + 12, texture 5 at 12 + 6 and texture 7
// at 18 + 12, so three draws.
void Renderer::DrawDynamic() {
    // Sprites grouped by image, after the untextured strips, all in one upload. Sorted through
    // their indices, ties in list order: a stable sort of the quads would take a buffer each frame.
    _dynRanges.clear();
    if (!_dyn.empty()) _dynRanges.push_back({_white, 0, _dyn.size()});
    _spriteOrder.clear();
    for (uint32_t i = 0; i < _sprites.size(); ++i) _spriteOrder.push_back(i);
    std::sort(_spriteOrder.begin(), _spriteOrder.end(), [this](uint32_t a, uint32_t b) {
        GLuint ta = _sprites[a].Texture, tb = _sprites[b].Texture;
        return ta != tb ? ta < tb : a < b;
    });
    for (uint32_t i : _spriteOrder) {
        const SpriteQuad& q = _sprites[i];
        // A sprite with the same texture as the range before extends it. Plain sprites can join
        // the strips this way when _white sorts first.
        if (_dynRanges.empty() || _dynRanges.back().Texture != q.Texture)
            _dynRanges.push_back({q.Texture, _dyn.size(), 0});
        _dyn.insert(_dyn.end(), q.V, q.V + 6);
        _dynRanges.back().Count = _dyn.size() - _dynRanges.back().First;
    }
    if (_dyn.empty()) return;
    _dynamic.Upload(_dyn.data(), _dyn.size() * sizeof(DynVertex));
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(_unlitLoc.Tex, 0);
    for (const DynRange& r : _dynRanges) {
        if (!r.Count) continue;
        glBindTexture(GL_TEXTURE_2D, r.Texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.First), static_cast<GLsizei>(r.Count));
        ++_drawCalls;
    }
}

// Turns the gathered lists into what the draw calls read. The runs hold offsets into _all, so _all
// has to be uploaded whole and in this order.
void Renderer::Prepare(engine::World& world, const ViewPoint& view) {
    Gather(world, view);

    // Solid instances, one run per mesh: every part of every crowd member is a box too and joins
    // the scene's cubes, so the draw calls depend neither on the crowd nor on its models' parts.
    _all.clear();
    _ranges.clear();
    // Stays null, and the crowd undrawn, unless its manager exists, is enabled and active, and
    // sits on a layer this view shows.
    const engine::CrowdManager* crowd = nullptr;
    if (auto* system = world.GetService<engine::CrowdSystem>();
        system && system->Manager && system->Manager->IsActiveAndEnabled() && system->Manager->Active &&
        (view.Layers >> system->Manager->Owner().Layer() & 1u) != 0)
        crowd = system->Manager;
    for (int m = 0; m < static_cast<int>(Mesh::Count); ++m) {
        const auto kind = static_cast<Mesh>(m);
        const size_t first = _all.size();
        const auto& list = _byMesh[m];
        _all.insert(_all.end(), list.begin(), list.end());
        if (kind == Mesh::Cube && crowd)
            for (const engine::CrowdBatch& b : crowd->Batches()) {
                // A batch may hold fewer matrices or colours than its Count says; the smallest of
                // the three keeps the reads inside both arrays.
                size_t n = std::min({b.Count, b.Matrices.size(), b.Colors.size()});
                for (size_t i = 0; i < n; ++i) _all.push_back({b.Matrices[i], b.Colors[i]});
            }
        // An empty mesh gets no run and so costs no draw call. Planes are marked as not outlined.
        if (_all.size() > first) _ranges.push_back({kind, first, _all.size() - first, kind != Mesh::Plane});
    }
}

void Renderer::Render(engine::World& world, const ViewPoint& view, int width, int height) {
    // A view drawn over an earlier one adds to that frame's count of draw calls.
    if (!view.Over) _drawCalls = 0;
    Prepare(world, view);

    // Fog at infinity is the colour of the last fog: the sky takes it too.
    glm::vec3 sky = SKY;
    engine::OutlineFeature* outline = nullptr;
    if (auto* pipeline = engine::RenderPipeline::Current())
        if (auto* list = pipeline->RendererDataList(); list && !list->empty())
            for (const auto& f : list->front()->Features) {
                // The last active fog and the last active outline in the list win.
                if (!f->IsActive()) continue;
                if (auto* fog = dynamic_cast<engine::FogFeature*>(f.get()))
                    sky = glm::vec3(fog->FogColor.r, fog->FogColor.g, fog->FogColor.b);
                else if (auto* o = dynamic_cast<engine::OutlineFeature*>(f.get())) outline = o;
            }

    glViewport(0, 0, width, height);
    glClearColor(sky.x, sky.y, sky.z, 1.0f);
    // glClear obeys the depth mask, so depth writing has to be on or the old depth would survive.
    // A view with Over set clears just the depth: it keeps the picture beneath and draws in front
    // of it.
    glDepthMask(GL_TRUE);
    glClear(view.Over ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // Our meshes wind with their cross product outwards; in the engine's left-handed axes
    // that is clockwise on screen.
    glFrontFace(GL_CW);

    glm::mat4 viewProj = ToGlClip(view.Projection) * view.View;
    SetFrameUniforms(_lit, _litLoc, viewProj, view.Eye, width, height);
    if (!_all.empty()) {
        // StreamToBuffer writes to whatever is bound at the target, so the instance buffer is
        // bound first.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        StreamToBuffer(GL_ARRAY_BUFFER, _all.data(), _all.size() * sizeof(Instance), _instanceCapacity);
        glCullFace(GL_BACK);
        DrawInstances(false, 0.0f, glm::vec4(0.0f));
        if (outline) {
            // The back faces, pushed out on screen, show as a rim round each silhouette.
            glCullFace(GL_FRONT);
            DrawInstances(true, outline->Width, Vec(outline->OutlineColor));
            glCullFace(GL_BACK);
        }
    }

    // The blended pass still tests depth, so solids hide what lies behind them, but it does not
    // write depth, so one translucent surface cannot cut out another drawn after it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    SetFrameUniforms(_unlit, _unlitLoc, viewProj, view.Eye, width, height);
    DrawDynamic();
    // Depth writing and blending go back to the state the solid pass works with.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace client
