// Kernel services: system information by device profile, processes handed to
// the desktop, and threads that sleep on the virtual clock.
#include <string>

#include <gtest/gtest.h>

#include "ce/files.h"
#include "ce/kernel.h"
#include "ce/testing.h"

namespace {

// Runs kernel calls against a device started with chosen options and checks what they report. Each
// test calls StartDevice first, and a further call within a test replaces the earlier settings,
// with defaults wherever an option is left out. The helper here turns a refused platform query
// into a marker text, so a table row can expect a refusal just as it expects a name. Program
// launches are observed through the list of opened targets, and sleeping threads through the tick
// count.
std::u16string PlatformType() {
  char16_t buffer[100] = {};
  if (!ce::SystemParametersInfo(ce::SPI_GETPLATFORMTYPE, sizeof(buffer), buffer, 0)) return u"<refused>";
  return buffer;
}

TEST(Kernel, PlatformAndVersionFollowTheProfile) {
  struct Case {
    std::vector<std::string> options;
    std::u16string type;
    ce::DWORD major, build;
  } cases[] = {
      {{}, u"PocketPC", 5, 14960},
      {{"--platform", "smartphone", "--os-version", "5.2.1235"}, u"<refused>", 5, 1235},
      {{"--platform", "palmpc2"}, u"Palm PC2", 3, 9348},
      {{"--os-version", "4.20.11000"}, u"PocketPC", 4, 11000},
  };
  for (const Case& c : cases) {
    ce::testing::StartDevice(c.options);
    ce::OSVERSIONINFO v{};
    ASSERT_TRUE(ce::GetVersionEx(&v));
    // The version option splits at its dots: "5.2.1235" gives major 5 and build 1235. The middle
    // number is not compared.
    EXPECT_EQ(v.dwMajorVersion, c.major);
    EXPECT_EQ(v.dwBuildNumber, c.build);
    EXPECT_EQ(PlatformType(), c.type);
    if (c.type == u"<refused>") {
      // The query in PlatformType is the latest device call at this point, so the error read here
      // is the one it left.
      EXPECT_EQ(ce::GetLastError(), ce::ERROR_ACCESS_DENIED);
    }
  }
  ce::testing::StartDevice({"--oem", "ORVO K740", "--language", "0x0c07"});
  char16_t oem[50] = {};
  ASSERT_TRUE(ce::SystemParametersInfo(ce::SPI_GETOEMINFO, sizeof(oem), oem, 0));
  EXPECT_EQ(std::u16string(oem), u"ORVO K740");
  // The size is in bytes: 4 bytes hold two characters, while the nine of the name and its
  // terminator need 20.
  EXPECT_FALSE(ce::SystemParametersInfo(ce::SPI_GETOEMINFO, 4, oem, 0));  // too small a buffer
  EXPECT_EQ(ce::GetUserDefaultLangID(), 0x0c07);

  // Free memory and the processor type, for the programs that test them.
  ce::testing::StartDevice({"--free-memory", "2500000", "--processor", "0x100000"});
  ce::MEMORYSTATUS memory{};
  ce::GlobalMemoryStatus(&memory);
  EXPECT_EQ(memory.dwAvailPhys, 2500000u);
  ce::SYSTEM_INFO system{};
  ce::GetSystemInfo(&system);
  EXPECT_EQ(system.dwProcessorType, 0x100000u);
  // Starting again without options brings back the defaults, so the values set above must not
  // linger. The default free memory is 40 << 20, or 41943040 bytes.
  ce::testing::StartDevice({});
  ce::GlobalMemoryStatus(&memory);
  ce::GetSystemInfo(&system);
  EXPECT_EQ(memory.dwAvailPhys, 40u << 20);
  EXPECT_EQ(system.dwProcessorType, ce::PROCESSOR_STRONGARM);
}

TEST(Kernel, HelpAndBrowserAreHandedToTheDesktop) {
  ce::testing::StartDevice({}, "kabloomo");
  ce::CreateDirectory(u"\\Program Files", nullptr);
  ce::CreateDirectory(u"\\Program Files\\kabloomo", nullptr);
  // The page has to exist before the launch, since a missing page is refused, as the table further
  // down shows.
  ce::HANDLE page = ce::CreateFile(u"\\Program Files\\kabloomo\\help.htm", ce::GENERIC_WRITE, 0, nullptr,
                                   ce::CREATE_ALWAYS, ce::FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(page, ce::INVALID_HANDLE_VALUE);
  ce::CloseHandle(page);

  ce::PROCESS_INFORMATION info{};
  EXPECT_TRUE(ce::CreateProcess(u"peghelp.exe", u"file:\\Program Files\\kabloomo\\help.htm#rules", nullptr, nullptr,
                                0, 0, nullptr, nullptr, nullptr, &info));
  // The handed-over program yields a process handle that can be waited on, and an unlimited wait
  // on it must return. Both handles belong to the caller and are closed here.
  EXPECT_EQ(ce::WaitForSingleObject(info.hProcess, ce::INFINITE), ce::WAIT_OBJECT_0);
  ce::CloseHandle(info.hProcess);
  ce::CloseHandle(info.hThread);
  EXPECT_TRUE(ce::CreateProcess(u"iexplore.exe", u"http://example.org/scores?code=A1&name=Bo", nullptr, nullptr, 0,
                                0, nullptr, nullptr, nullptr, nullptr));
  // A bare page name is the one installed beside the program.
  EXPECT_TRUE(
      ce::CreateProcess(u"peghelp.exe", u"file:help.htm", nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr));
  std::vector<std::string> opened = ce::testing::OpenedTargets();
  ASSERT_EQ(opened.size(), 3u);
  // The device path becomes a host path below the storage root, with forward slashes, and the
  // "#rules" fragment is dropped.
  EXPECT_EQ(opened[0], ce::testing::StorageRoot() + "/Program Files/kabloomo/help.htm");
  EXPECT_EQ(opened[1], "http://example.org/scores?code=A1&name=Bo");
  EXPECT_EQ(opened[2], opened[0]);

  // Refused: a missing page, anything but a web address, a program of the device.
  const char16_t* refused[][2] = {{u"peghelp.exe", u"file:\\Program Files\\kabloomo\\missing.htm"},
                                  {u"peghelp.exe", u"file:\\..\\..\\etc\\passwd"},
                                  {u"iexplore.exe", u"file:///etc/passwd"},
                                  {u"iexplore.exe", u"http://a b"},
                                  {u"\\Program Files\\Quorvelle Wordvat\\Wordvat-arm.exe", u"#0#GB#0#1"}};
  for (auto& [image, line] : refused) {
    EXPECT_FALSE(ce::CreateProcess(image, line, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr));
  }
  // The count is still three, so a refused launch leaves no entry in the list.
  EXPECT_EQ(ce::testing::OpenedTargets().size(), 3u);
}

TEST(Kernel, OtherThreadsSleepOnTheDeviceClock) {
  ce::testing::StartDevice();
  ce::DWORD start = ce::GetTickCount();
  ce::HANDLE thread = ce::CreateThread(
      nullptr, 0, [](void*) -> ce::DWORD {
        // The sleep is on the virtual clock, so it ends when that clock has moved on by 500, not
        // after half a second of real time.
        ce::Sleep(500);
        return 42;
      },
      nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // Waiting on the window's thread moves the virtual clock on for the sleeper.
  EXPECT_EQ(ce::WaitForSingleObject(thread, ce::INFINITE), ce::WAIT_OBJECT_0);
  // The unsigned subtraction stays right even if the tick count wraps round between the two
  // readings.
  EXPECT_GE(ce::GetTickCount() - start, 500u);
  ce::DWORD code = 0;
  EXPECT_TRUE(ce::GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_TRUE(ce::CloseHandle(thread));
  // The first close ended the handle, so closing it again is refused with an error code.
  EXPECT_FALSE(ce::CloseHandle(thread));
  EXPECT_EQ(ce::GetLastError(), ce::ERROR_INVALID_HANDLE);

  // The zeros make the event auto-reset and initially unset. Nobody sets it before the first wait,
  // which therefore runs out after 30.
  ce::HANDLE event = ce::CreateEvent(nullptr, 0, 0, nullptr);
  EXPECT_EQ(ce::WaitForSingleObject(event, 30), ce::WAIT_TIMEOUT);
  ce::SetEvent(event);
  EXPECT_EQ(ce::WaitForSingleObject(event, 0), ce::WAIT_OBJECT_0);
  EXPECT_EQ(ce::WaitForSingleObject(event, 0), ce::WAIT_TIMEOUT);  // auto-reset
  ce::CloseHandle(event);
}

TEST(Kernel, ModuleFileNameIsTheProgramsDevicePath) {
  ce::testing::StartDevice({}, "zoobarge");
  char16_t path[260];
  ASSERT_GT(ce::GetModuleFileName(nullptr, path, 260), 0u);
  // The name given to StartDevice supplies both the folder and the executable's base name.
  EXPECT_EQ(std::u16string(path), u"\\Program Files\\zoobarge\\zoobarge.exe");
}

}  // namespace
