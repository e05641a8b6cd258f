/*
 * Frees a module's image and guards a player's state with a critical section that lives as long as
 * the player.
 */
#include "vuv/tracker/music.h"

void ZQMusicModule::unload() {
  image.reset();
  imageSize = 0;
  loaded = false;
}

ZQMusicPlayer::ZQMusicPlayer() { ce::InitializeCriticalSection(&playerLock); }

ZQMusicPlayer::~ZQMusicPlayer() { ce::DeleteCriticalSection(&playerLock); }

ZQMusicPlayer::Guard::Guard(ZQMusicPlayer& player, ZQMixerOutput* device) : player_(player), device_(device) {
  // Device first, as in the refill, so the two threads cannot deadlock.
  if (device_) device_->lock();
  ce::EnterCriticalSection(&player_.playerLock);
}

ZQMusicPlayer::Guard::~Guard() {
  ce::LeaveCriticalSection(&player_.playerLock);
  if (device_) device_->unlock();
}
