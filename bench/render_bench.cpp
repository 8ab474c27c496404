// Frame cost of many sprites: our GLES2 renderer headless (Mesa's software GL) against SDL2's
// own 2D renderer drawing the same sprites on the same size of picture.
//
// Each sprite keeps its node-space quad and a world transform and, like a sprite's draw, turns
// the four corners into world space and queues one addQuads per frame. "Runs" orders sprites so
// that the four textures come in runs; "Interleaved" changes texture with every sprite.
// "FortyPictures" draws a row of forty small pictures of their own, straight or as a flat group.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Image.h"
#include "engine/base/Log.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/FlatNode.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kWidth = 768;
constexpr int kHeight = 1024;
constexpr int kSpriteSide = 32;
constexpr int kTextures = 4;

struct BenchSprite {
    AffineTransform transform;
    int texture;
    Color4B color;
};

std::vector<BenchSprite> makeSprites(int count, bool interleaved)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> x(0.0f, float(kWidth - kSpriteSide));
    std::uniform_real_distribution<float> y(0.0f, float(kHeight - kSpriteSide));
    std::vector<BenchSprite> sprites(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        BenchSprite& sprite = sprites[size_t(i)];
        sprite.transform = AffineTransform::translation(x(random), y(random));
        sprite.texture = interleaved ? i % kTextures : i * kTextures / count;
        sprite.color = Color4B(255, 255, 255, 255);
    }
    return sprites;
}

Image makePicture(int index)
{
    Image picture(kSpriteSide, kSpriteSide);
    for (int py = 0; py < kSpriteSide; ++py)
        for (int px = 0; px < kSpriteSide; ++px) {
            const bool inside = (px - 16) * (px - 16) + (py - 16) * (py - 16) < 15 * 15;
            picture.set(px, py, inside ? Color4B(uint8_t(60 * index), uint8_t(255 - 50 * index), 128, 255)
                                       : Color4B(0, 0, 0, 0));
        }
    return picture;
}

class GLBench {
public:
    static GLBench& get()
    {
        static GLBench bench;
        return bench;
    }
    bool ready() const { return _context != nullptr; }
    Texture* texture(int i) const { return _textures[size_t(i)].get(); }

private:
    GLBench()
    {
        Log::setMinimumLevel(LogLevel::Warn);
        _context = HeadlessContext::create(kWidth, kHeight);
        if (!_context || !Renderer::getInstance().init()) {
            _context.reset();
            return;
        }
        Renderer::getInstance().setScreen(_context->getFramebuffer(), kWidth, kHeight,
                                          Rect(0, 0, float(kWidth), float(kHeight)));
        for (int i = 0; i < kTextures; ++i)
            _textures.emplace_back(Texture::createWithImage(makePicture(i)));
        AutoreleasePool::getInstance().clear();
    }
    std::unique_ptr<HeadlessContext> _context;
    std::vector<RefPtr<Texture>> _textures;
};

void drawFrame(const std::vector<BenchSprite>& sprites, const Quad& local, const GLBench& bench)
{
    Renderer& renderer = Renderer::getInstance();
    renderer.beginFrame();
    renderer.clear(Color4F(0.1f, 0.1f, 0.2f, 1.0f));
    Quad world;
    for (const BenchSprite& sprite : sprites) {
        world = local;
        for (Vertex* v : {&world.bl, &world.br, &world.tl, &world.tr}) {
            v->position = sprite.transform.apply(v->position);
            v->color = sprite.color;
        }
        renderer.addQuads(0, bench.texture(sprite.texture), nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &world, 1);
    }
    renderer.render();
    renderer.finish();
}

void runOurs(benchmark::State& state, bool interleaved, bool nearest = false)
{
    GLBench& bench = GLBench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    for (int i = 0; i < kTextures; ++i) {
        if (nearest)
            bench.texture(i)->setAliasTexParameters();
        else
            bench.texture(i)->setAntiAliasTexParameters();
    }
    const auto sprites = makeSprites(int(state.range(0)), interleaved);
    const float s = float(kSpriteSide);
    const Quad local{{{0, 0}, {}, {0, 1}}, {{s, 0}, {}, {1, 1}}, {{0, s}, {}, {0, 0}}, {{s, s}, {}, {1, 0}}};
    drawFrame(sprites, local, bench); // warm caches and buffers
    for (auto _ : state)
        drawFrame(sprites, local, bench);
    state.counters["draw_calls"] = Renderer::getInstance().getStats().drawCalls;
    state.counters["quads"] = Renderer::getInstance().getStats().quads;
}

void BM_OurRendererRuns(benchmark::State& state) { runOurs(state, false); }
void BM_OurRendererInterleaved(benchmark::State& state) { runOurs(state, true); }
// Nearest sampling, as SDL's software renderer copies unscaled pictures.
void BM_OurRendererRunsNearest(benchmark::State& state) { runOurs(state, false, true); }

// ---- a group of small pictures, straight or as one cached picture ------------------------

// Forty small pictures of their own, scaled down in a row (a strip of thumbnails, a panel of
// icons): drawn straight each takes a draw call; in a flat group, one picture drawn once.
void runGroup(benchmark::State& state, bool flat)
{
    GLBench& bench = GLBench::get();
    if (!bench.ready()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    RefPtr<Node> group(flat ? static_cast<Node*>(FlatNode::create()) : Node::create());
    for (int i = 0; i < 40; ++i) {
        Image picture(64, 96, Color4B(uint8_t(6 * i), uint8_t(250 - 5 * i), 90, 200));
        Sprite* sprite = Sprite::createWithTexture(Texture::createWithImage(picture));
        sprite->setScale(22.0f / 96.0f);
        sprite->setPosition(12.0f + 18.5f * float(i), 900.0f);
        group->addChild(sprite);
    }
    AutoreleasePool::getInstance().clear();
    Renderer& renderer = Renderer::getInstance();
    const auto frame = [&] {
        renderer.beginFrame();
        renderer.clear(Color4F(0.1f, 0.1f, 0.2f, 1.0f));
        group->visit(renderer, AffineTransform::identity(), 0);
        renderer.render();
        renderer.finish();
    };
    frame();
    for (auto _ : state)
        frame();
    state.counters["draw_calls"] = renderer.getStats().drawCalls;
}

void BM_FortyPicturesStraight(benchmark::State& state) { runGroup(state, false); }
void BM_FortyPicturesFlatGroup(benchmark::State& state) { runGroup(state, true); }

// ---- SDL2's 2D renderer as the peer ------------------------------------------------------

struct SdlPeer {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;

    ~SdlPeer()
    {
        for (SDL_Texture* t : textures)
            SDL_DestroyTexture(t);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
        if (window)
            SDL_DestroyWindow(window);
    }

    bool loadTextures()
    {
        for (int i = 0; i < kTextures; ++i) {
            Image picture = makePicture(i);
            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), kSpriteSide, kSpriteSide,
                                                                     32, kSpriteSide * 4, SDL_PIXELFORMAT_ABGR8888);
            if (!source)
                return false;
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, source);
            SDL_FreeSurface(source);
            if (!texture)
                return false;
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            textures.push_back(texture);
        }
        return true;
    }
};

// The software renderer drawing into a plain surface: always available.
std::unique_ptr<SdlPeer> makeSoftwarePeer()
{
    auto peer = std::make_unique<SdlPeer>();
    peer->surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!peer->surface)
        return nullptr;
    peer->renderer = SDL_CreateSoftwareRenderer(peer->surface);
    if (!peer->renderer || !peer->loadTextures())
        return nullptr;
    return peer;
}

// SDL's GLES2 back end on its offscreen video driver (EGL without a display), when it runs here.
std::unique_ptr<SdlPeer> makeGlesPeer()
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    auto peer = std::make_unique<SdlPeer>();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    peer->window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!peer->window)
        return nullptr;
    peer->renderer = SDL_CreateRenderer(peer->window, -1, SDL_RENDERER_ACCELERATED);
    if (!peer->renderer || !peer->loadTextures())
        return nullptr;
    return peer;
}

void runSdl(benchmark::State& state, SdlPeer* peer, bool interleaved)
{
    if (!peer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const auto sprites = makeSprites(int(state.range(0)), interleaved);
    const auto frame = [&] {
        SDL_SetRenderDrawColor(peer->renderer, 25, 25, 51, 255);
        SDL_RenderClear(peer->renderer);
        for (const BenchSprite& sprite : sprites) {
            // SDL's y runs down; the picture is the same either way up.
            const SDL_FRect place{sprite.transform.tx, float(kHeight) - sprite.transform.ty - kSpriteSide,
                                  float(kSpriteSide), float(kSpriteSide)};
            SDL_RenderCopyF(peer->renderer, peer->textures[size_t(sprite.texture)], nullptr, &place);
        }
        SDL_RenderFlush(peer->renderer);
        // Make the peer finish its work too: read one pixel back.
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(peer->renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    };
    frame();
    for (auto _ : state)
        frame();
}

void BM_SdlSoftwareRuns(benchmark::State& state)
{
    static auto peer = makeSoftwarePeer();
    runSdl(state, peer.get(), false);
}

void BM_SdlGles2Runs(benchmark::State& state)
{
    static auto peer = makeGlesPeer();
    runSdl(state, peer.get(), false);
}

// The same peer sampling its pictures linearly, as our sprites do by default: SDL's own
// default (nearest) does less work per pixel on a software rasteriser.
void BM_SdlGles2RunsLinear(benchmark::State& state)
{
    static auto peer = makeGlesPeer();
    if (peer)
        for (SDL_Texture* texture : peer->textures)
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    runSdl(state, peer.get(), false);
    if (peer)
        for (SDL_Texture* texture : peer->textures)
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
}

} // namespace

BENCHMARK(BM_OurRendererRuns)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurRendererInterleaved)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurRendererRunsNearest)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FortyPicturesStraight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortyPicturesFlatGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlSoftwareRuns)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlGles2Runs)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlGles2RunsLinear)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
