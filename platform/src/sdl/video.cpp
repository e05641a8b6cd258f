/*
 * Shows device screens in an SDL window. Pixels are copied from a Screen into one streaming RGB565
 * texture of device size, and the renderer stretches that texture over the larger window. Open
 * makes window, renderer and texture in that order, each needing the one before, and the
 * destructor frees them in reverse.
 */
#include "sdl/video.h"

#include <vector>

namespace ce::host {

std::unique_ptr<SdlVideo> SdlVideo::Open(const std::string& title, int width, int height, int scale,
                                         std::string* error) {
  std::unique_ptr<SdlVideo> video(new SdlVideo(width, height));
  video->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                                    height * scale, SDL_WINDOW_SHOWN);
  if (video->window_) {
    video->renderer_ = SDL_CreateRenderer(video->window_, -1, SDL_RENDERER_ACCELERATED);
    // A virtual display such as Xvfb may offer no accelerated renderer.
    if (!video->renderer_) video->renderer_ = SDL_CreateRenderer(video->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (video->renderer_) {
    // Nearest-neighbour, so that each device pixel stays a sharp square.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    video->texture_ =
        SDL_CreateTexture(video->renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
  }
  // One test covers all three steps, because a failed window or renderer leaves the texture null
  // too.
  if (!video->texture_) {
    *error = SDL_GetError();
    return nullptr;
  }
  // A new streaming texture has undefined contents, so a black frame goes up first.
  std::vector<std::uint16_t> black(static_cast<std::size_t>(width) * height, 0);
  video->present(Screen{width, height, black.data()});
  return video;
}

SdlVideo::~SdlVideo() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void SdlVideo::present(const Screen& screen) {
  if (screen.width != width_ || screen.height != height_ || !screen.pixels) return;
  // The pitch counts bytes: a row of 240 pixels takes 480.
  SDL_UpdateTexture(texture_, nullptr, screen.pixels, width_ * static_cast<int>(sizeof(std::uint16_t)));
  redraw();
}

void SdlVideo::redraw() {
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlVideo::raise() { SDL_RaiseWindow(window_); }

}  // namespace ce::host
