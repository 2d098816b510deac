#include "runtime/desktop/ui_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "runtime/desktop/gl_program.h"

namespace bl {

namespace {

constexpr int kFontPixels = 48;
constexpr float kTextHeightShare = 0.7f;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vec2 p = uRect.xy + aCorner * uRect.zw;
    vUv = vec2(aCorner.x, 1.0 - aCorner.y);
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uUseTexture;
out vec4 fragColor;
void main() {
    vec4 c = uColor;
    if (uUseTexture != 0) c *= texture(uTexture, vUv);
    fragColor = c;
}
)";

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::create(std::string& error, const std::string& fontPath) {
    std::unique_ptr<UiRenderer> r(new UiRenderer());
    if (TTF_Init() != 0) {
        error = std::string("ui renderer: SDL_ttf did not start: ") + TTF_GetError();
        return nullptr;
    }
    r->ttfStarted_ = true;
    r->font_ = TTF_OpenFont(fontPath.c_str(), kFontPixels);
    if (!r->font_) {
        error = "ui renderer: " + fontPath + ": cannot open the font: " + TTF_GetError();
        return nullptr;
    }
    std::string why;
    r->program_ = compileProgram(kVertex, kFragment, why);
    if (!r->program_) {
        error = "ui renderer: " + why;
        return nullptr;
    }
    r->rectLoc_ = glGetUniformLocation(r->program_, "uRect");
    r->screenLoc_ = glGetUniformLocation(r->program_, "uScreen");
    r->colorLoc_ = glGetUniformLocation(r->program_, "uColor");
    r->textureLoc_ = glGetUniformLocation(r->program_, "uTexture");
    r->useTextureLoc_ = glGetUniformLocation(r->program_, "uUseTexture");
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &r->vao_);
    glGenBuffers(1, &r->vbo_);
    glBindVertexArray(r->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return r;
}

UiRenderer::~UiRenderer() {
    for (auto& [text, t] : texts_) glDeleteTextures(1, &t.id);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
}

const UiRenderer::TextTexture* UiRenderer::textTexture(const std::string& text) {
    if (auto it = texts_.find(text); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // Bytes in R, G, B, A order, as GL_RGBA reads them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    TextTexture t;
    t.width = rgba->w;
    t.height = rgba->h;
    t.lastUsed = frame_;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return &texts_.emplace(text, t).first->second;
}

void UiRenderer::rect(const UiRect& r, const Color& c, unsigned texture) {
    if (r.w <= 0.0f || r.h <= 0.0f || c.a <= 0.0f) return;
    glUniform4f(rectLoc_, r.x, r.y, r.w, r.h);
    glUniform4f(colorLoc_, c.r, c.g, c.b, c.a);
    glUniform1i(useTextureLoc_, texture ? 1 : 0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void UiRenderer::draw(const std::vector<UiElement>& elements, int width, int height) {
    ++frame_;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenLoc_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(textureLoc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    for (const UiElement& e : elements) {
        switch (e.kind) {
            case UiKind::Image:
                rect({e.rect.x, e.rect.y, e.rect.w * e.fill, e.rect.h}, e.color, 0);
                break;
            case UiKind::RawImage:
            case UiKind::Button:
                rect(e.rect, e.color, 0);
                break;
            case UiKind::Slider:
                rect(e.rect, {0.25f, 0.25f, 0.25f, 1.0f}, 0);
                rect({e.rect.x, e.rect.y, e.rect.w * e.fill, e.rect.h}, e.color, 0);
                break;
            case UiKind::Text: {
                if (e.text.empty()) break;
                const TextTexture* t = textTexture(e.text);
                if (!t || t->width <= 0 || t->height <= 0) break;
                const float scale = std::min(e.rect.h * kTextHeightShare / static_cast<float>(t->height),
                                             e.rect.w / static_cast<float>(t->width));
                const float w = static_cast<float>(t->width) * scale, h = static_cast<float>(t->height) * scale;
                rect({e.rect.x + (e.rect.w - w) * 0.5f, e.rect.y + (e.rect.h - h) * 0.5f, w, h}, e.color, t->id);
                break;
            }
        }
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Labels that change every frame (timers, counters) must not pile up textures.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed + 2 < frame_) {
            glDeleteTextures(1, &it->second.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bl
