// The device's hardware buttons as the key messages they send. A press sends
// the button's key-downs in order, each carrying what it types (which
// TranslateMessage posts as WM_CHAR right after it); the release sends the
// key-ups in the reverse order.
#pragma once

#include <vector>

#include "ce/user.h"
#include "host.h"

namespace ce::host {

struct DeviceKey {
  int key = 0;             // device virtual key
  char16_t character = 0;  // what the key types, or 0
  int firstKey = 0;        // a key that goes down before `key` and up after it, or 0
};

// The action key: VK_ACTION, then Enter typing a carriage return.
constexpr DeviceKey kActionKey{VK_RETURN, u'\r', VK_ACTION};
// A keyboard's Enter, without the action key, to confirm typed text.
constexpr DeviceKey kEnterKey{VK_RETURN, u'\r'};
// The soft keys type 'p' and 'q', as the device's do.
constexpr DeviceKey kLeftSoftKey{VK_TSOFT1, u'p'};
constexpr DeviceKey kRightSoftKey{VK_TSOFT2, u'q'};
// Back types nothing.
constexpr DeviceKey kBackKey{VK_TBACK, 0};

// The host events of pressing (`down`) or releasing the button.
std::vector<Event> KeyEvents(const DeviceKey& key, bool down);

}  // namespace ce::host
