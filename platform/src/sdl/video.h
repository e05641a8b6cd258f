// The window that shows the device screen, zoomed by a whole factor.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host.h"

namespace ce::host {

class SdlVideo {
 public:
  // Opens a window of width x height device pixels, each shown as
  // scale x scale host pixels. Needs SDL's video started; on failure returns
  // nullptr with SDL's reason in `error`.
  static std::unique_ptr<SdlVideo> Open(const std::string& title, int width, int height, int scale, std::string* error);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // Takes a new screen and shows it; a screen of another size is ignored.
  void present(const Screen& screen);
  // Shows the last screen again, after the window system lost it.
  void redraw();
  void raise();

 private:
  SdlVideo(int width, int height) : width_(width), height_(height) {}

  int width_;
  int height_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace ce::host
