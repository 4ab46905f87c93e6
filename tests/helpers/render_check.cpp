// Checks a screenshot of the windowed client against the scene it shows:
//   render_check --content DIR --scene NAME --image FILE.png
//     the picture is not blank, the ground shows its lit colour where it lies, and the
//     agents (crowd instances and blocky models) show their colours where they stand after
//     --frames N (default 30) frames of 1/60 s, as the screenshot run steps them;
//   render_check --image FOG.png --base PLAIN.png --fog Green
//     the fog picture has moved towards that fog's colour and away from the plain one.
// The scene is loaded headless here to find the camera, the ground and the agents.
#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/crowd/CrowdInstance.h"
#include "engine/crowd/CrowdManager.h"
#include "engine/log/Log.h"
#include "engine/model/ModelRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderers.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

// The checker stands beside the client, not on it: it carries its own PNG reader.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <vector>

namespace {

struct Image {
    int W = 0, H = 0;
    std::vector<unsigned char> Px;
    bool Load(const std::string& path) {
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &W, &H, &n, 3);
        if (!data) return false;
        Px.assign(data, data + static_cast<size_t>(W) * static_cast<size_t>(H) * 3);
        stbi_image_free(data);
        return true;
    }
    // Screen points have a bottom-left origin; image rows run top-down.
    glm::vec3 At(int x, int yUp) const {
        int y = H - 1 - yUp;
        const unsigned char* p = &Px[(static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 3];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    bool Inside(int x, int yUp) const { return x >= 0 && yUp >= 0 && x < W && yUp < H; }
};

glm::vec3 Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

// The renderer's lambert shading of a surface facing `normal`.
glm::vec3 Lit(const glm::vec3& base, const glm::vec3& normal) {
    glm::vec3 light(0.0f), dir(0, -1, 0);
    if (auto* sun = engine::DirectionalLight::Main()) {
        light = Rgb(sun->LightColor) * sun->Intensity;
        dir = glm::normalize(sun->Direction());
    }
    glm::vec3 c = base * (Rgb(engine::RenderSettings::AmbientLight) + light * std::max(glm::dot(normal, -dir), 0.0f));
    return glm::min(c, glm::vec3(1.0f));
}

// Same hue and saturation, any brightness: the faces of a box are lit differently.
bool SameChroma(const glm::vec3& pixel, const glm::vec3& base) {
    float sp = pixel.x + pixel.y + pixel.z, sb = base.x + base.y + base.z;
    if (sp < 0.05f || sb < 0.05f) return false;
    return glm::length(pixel / sp - base / sb) < 0.035f;
}

bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "render_check: %s\n", why.c_str());
    return 1;
}

int CheckNotBlank(const Image& img) {
    std::map<unsigned, int> colours;
    for (size_t i = 0; i + 2 < img.Px.size(); i += 3 * 7)
        ++colours[(unsigned(img.Px[i]) >> 3) << 10 | (unsigned(img.Px[i + 1]) >> 3) << 5 |
                  (unsigned(img.Px[i + 2]) >> 3)];
    int biggest = 0, total = 0;
    for (auto& [c, n] : colours) biggest = std::max(biggest, n), total += n;
    std::printf("render_check: %zu colours, the commonest covers %.0f%%\n", colours.size(), 100.0 * biggest / total);
    if (colours.size() < 8 || biggest > total * 97 / 100) return Fail("the picture is blank");
    return 0;
}

int CheckScene(const Image& img, const std::string& content, const std::string& scene, int frames) {
    engine::Resources::SetRoot(content);
    engine::LayerTable::Load();
    engine::Log::SetConsole(false);
    engine::World world;
    engine::Random::InitState(1); // as the smoke run's --seed 1
    if (!engine::SceneManager::Load(scene)) return Fail("cannot load the scene " + scene);
    engine::Screen::SetSize(img.W, img.H);
    world.RunFrames(frames);
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return Fail("the scene has no main camera to check against");

    // The ground: the widest flat renderer.
    engine::MeshRenderer* ground = nullptr;
    float widest = 0.0f;
    for (auto* r : world.FindObjectsOfType<engine::MeshRenderer>()) {
        if (!r->IsVisible()) continue;
        glm::vec3 s = r->GetTransform().LossyScale() * (r->MeshName() == "Plane" ? 10.0f : 1.0f);
        if (s.x * s.z > widest) widest = s.x * s.z, ground = r;
    }
    if (!ground) return Fail("no ground in the scene");
    glm::vec3 groundColour = Lit(Rgb(ground->DrawMaterial()->MainColor), ground->GetTransform().Up());
    const engine::Transform& gt = ground->GetTransform();
    float half = ground->MeshName() == "Plane" ? 5.0f : 0.5f, top = ground->MeshName() == "Plane" ? 0.0f : 0.5f;
    int seen = 0, matched = 0;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            glm::vec3 local(-half + 2 * half * i / 20.0f, top, -half + 2 * half * j / 20.0f);
            glm::vec3 s = cam->WorldToScreenPoint(gt.TransformPoint(local));
            int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
            if (s.z <= cam->NearClipPlane || !img.Inside(x, y)) continue;
            ++seen;
            if (Near(img.At(x, y), groundColour, 0.1f)) ++matched;
        }
    std::printf("render_check: ground %d of %d visible points in its colour\n", matched, seen);
    if (seen < 10) return Fail("the ground is not in view");
    if (matched * 2 < seen) return Fail("the ground does not show its colour where it lies");

    // The agents: a pixel of one of the model's colours near where each one stands.
    struct Agent {
        glm::vec3 Position;
        float Height;
        std::vector<glm::vec3> Colours;
    };
    std::vector<Agent> agents;
    auto coloursOf = [](const engine::Model& m) {
        std::vector<glm::vec3> out;
        for (auto& p : m.Parts) out.push_back(Rgb(p.Colour));
        return out;
    };
    auto* crowd = world.GetService<engine::CrowdSystem>();
    if (crowd && crowd->Manager)
        for (auto* inst : crowd->Instances)
            if (inst->IsActiveAndEnabled() && inst->IsBound())
                if (auto* m = crowd->Manager->PrototypeModel(inst->PrototypeIndex()))
                    agents.push_back(
                        {inst->GetTransform().Position(), inst->GetTransform().LossyScale().y, coloursOf(*m)});
    for (auto* r : world.FindObjectsOfType<engine::ModelRenderer>())
        if (r->Visible && r->GetModel())
            agents.push_back(
                {r->GetTransform().Position(), r->GetTransform().LossyScale().y, coloursOf(*r->GetModel())});
    if (agents.empty()) return Fail("no agents in the scene");
    int inView = 0, found = 0;
    for (const Agent& a : agents) {
        // Half-way up a man-sized figure.
        glm::vec3 s = cam->WorldToScreenPoint(a.Position + glm::vec3(0, 0.9f * a.Height, 0));
        int cx = static_cast<int>(s.x), cy = static_cast<int>(s.y);
        if (s.z <= cam->NearClipPlane || !img.Inside(cx, cy)) continue;
        ++inView;
        const int radius = 5; // the run steps the same fixed frames, so agents stand where computed
        bool hit = false;
        for (int dy = -radius; dy <= radius && !hit; ++dy)
            for (int dx = -radius; dx <= radius && !hit; ++dx) {
                if (!img.Inside(cx + dx, cy + dy)) continue;
                glm::vec3 p = img.At(cx + dx, cy + dy);
                if (Near(p, groundColour, 0.06f)) continue;
                for (const glm::vec3& c : a.Colours)
                    if (SameChroma(p, c)) hit = true;
            }
        if (hit) ++found;
    }
    std::printf("render_check: %d of %d agents in view show their colours\n", found, inView);
    if (inView == 0) return Fail("no agent is in view");
    if (found * 10 < inView * 8) return Fail("the agents do not show their colours where they stand");
    return 0;
}

int CheckFog(const Image& fogged, const Image& plain, const std::string& fog) {
    if (fogged.W != plain.W || fogged.H != plain.H) return Fail("the two pictures differ in size");
    auto pipeline = engine::RenderPipeline::CreateDefault();
    const engine::FogFeature* feature = nullptr;
    for (auto& f : pipeline->RendererDataList()->front()->Features)
        if (f->Name == "Fog" + fog) feature = dynamic_cast<const engine::FogFeature*>(f.get());
    if (!feature) return Fail("no fog feature Fog" + fog);
    glm::vec3 colour = Rgb(feature->FogColor);
    double before = 0, after = 0, changed = 0;
    size_t n = 0, towards = 0;
    for (int y = 0; y < plain.H; y += 3)
        for (int x = 0; x < plain.W; x += 3, ++n) {
            glm::vec3 a = plain.At(x, y), b = fogged.At(x, y);
            before += glm::length(a - colour);
            after += glm::length(b - colour);
            changed += glm::length(a - b);
            if (glm::length(b - colour) < glm::length(a - colour) - 0.01f) ++towards;
        }
    before /= n, after /= n, changed /= n;
    double share = static_cast<double>(towards) / static_cast<double>(n);
    std::printf("render_check: Fog%s: mean distance to the fog colour %.3f -> %.3f, mean change %.3f, "
                "%.0f%% of the picture nearer the fog\n",
                fog.c_str(), before, after, changed, 100.0 * share);
    if (changed < 0.03) return Fail("the fog does not change the picture");
    // Near things keep most of their colour; the far ground and the sky take the fog's.
    if (after > before * 0.85 || share < 0.5) return Fail("the picture does not move towards the fog's colour");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string content, scene, image, base, fog;
    int frames = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--content") content = v;
        else if (k == "--scene") scene = v;
        else if (k == "--image") image = v;
        else if (k == "--base") base = v;
        else if (k == "--fog") fog = v;
        else if (k == "--frames") frames = std::atoi(v.c_str());
        else return Fail("unknown option " + k);
    }
    Image img;
    if (image.empty() || !img.Load(image)) return Fail("cannot read the picture '" + image + "'");
    if (!fog.empty()) {
        // Seen from far enough, a thick fog may rightly leave nothing but its colour.
        Image plain;
        if (!plain.Load(base)) return Fail("cannot read the plain picture '" + base + "'");
        if (int r = CheckNotBlank(plain)) return r;
        return CheckFog(img, plain, fog);
    }
    if (int r = CheckNotBlank(img)) return r;
    if (content.empty() || scene.empty()) return Fail("--content and --scene are needed to check a scene");
    return CheckScene(img, content, scene, frames);
}
