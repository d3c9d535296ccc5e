// Start-up with a save it cannot read, or must not touch, and the saves after it.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "storage/GameEngineCrypt.h"
#include "storage/PropertyListReader.h"
#include "storage/PropertyListWriter.h"
#include "storage/StorageRecovery.h"

namespace {
namespace fs = std::filesystem;
using Kind = StorageRecovery::Outcome::Kind;
using UnreadableSaveTest = StorageTest;

// A file that is missing or cannot be opened reads as an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Replaces the whole content and follows a link to its target. The stream is closed when the
// statement ends, so the bytes are there for the start that follows.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}
// The names carry a UTC time with the largest unit first, so sorting by name is sorting by age; a
// "-2" copy comes right after the one without a suffix.
std::vector<std::string> SetAsideCopies(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("gameData.plist.unreadable-", 0) == 0) names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(UnreadableSaveTest, WhatIsNotARegularFileIsLeftAloneAndNothingIsSaved) {
  fs::create_directories(dataDir / "elsewhere");
  struct Case {
    const char* what;
    // Puts the object at the save path; an ASSERT that fails in here leaves only this function,
    // not the test.
    std::function<void(const fs::path&)> make;
    fs::file_type type;  // what stays in place (seen without following a link)
  } cases[] = {
      {"a folder",
       [](const fs::path& p) {
         fs::create_directory(p);
         std::ofstream(p / "inside") << "kept";
       },
       fs::file_type::directory},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       fs::file_type::fifo},
      {"a socket",
       [](const fs::path& p) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         // strcpy does not check the length, and sun_path is a fixed array. The strict comparison
         // leaves room for the closing null.
         ASSERT_LT(p.string().size(), sizeof addr.sun_path);
         std::strcpy(addr.sun_path, p.c_str());
         // Binding is what creates the socket's entry in the folder, and the entry stays after the
         // descriptor is closed.
         ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
         ::close(fd);
       },
       fs::file_type::socket},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
       fs::file_type::symlink},
      {"a link to nothing", [this](const fs::path& p) { fs::create_symlink(dataDir / "gone", p); },
       fs::file_type::symlink},
      {"a link to a folder",
       [this](const fs::path& p) { fs::create_directory_symlink(dataDir / "elsewhere", p); },
       fs::file_type::symlink},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(SavePath());
    notices_.clear();
    // Forgets the storage object of the previous case, so that Instance() below goes through
    // start-up again with the new object in place.
    GameEngineStorage::ResetForTests();
    Application app;
    // Must be there before Instance(), because the first of the three "not saved" lines comes from
    // start-up.
    LogCapture cap;
    GameEngineStorage* s = GameEngineStorage::Instance();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->startupOutcome.kind, Kind::Untouchable);
    EXPECT_TRUE(s->savingDisabled);
    EXPECT_EQ(s->plist.getInt("StartCount"), 1);  // the game runs, on a table of its own
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_NE(notices_[0].find(SavePath().string()), std::string::npos) << notices_[0];
    EXPECT_NE(notices_[0].find("nothing will be saved"), std::string::npos) << notices_[0];
    // Later saves say they did not save and touch nothing; the log says so
    // once at warning level (start-up's own save included).
    EXPECT_FALSE(s->Save());
    EXPECT_FALSE(s->Save(true));
    // One line from start-up, one from Save() and one from Save(true); the count below finds a
    // single warning among them.
    EXPECT_EQ(cap.Count("GameEngineStorage: not saved"), 3);
    int warnings = 0;
    for (const auto& l : cap.lines())
      warnings += l.level == LogLevel::Warning && l.text.find("not saved") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // symlink_status looks at the link itself. Following it would report the device, the folder or
    // nothing at all, and a replaced link could go unnoticed.
    EXPECT_EQ(fs::symlink_status(SavePath()).type(), c.type);
    EXPECT_TRUE(SetAsideCopies(dataDir).empty());
    // Quitting is checked apart from the explicit saves, since it must leave the object alone too.
    s->OnApplicationQuit();
    EXPECT_EQ(fs::symlink_status(SavePath()).type(), c.type);
    std::error_code ec;
    // Clears the path for the next case. For a link only the link goes, so /dev/null and
    // "elsewhere" stay.
    fs::remove_all(SavePath(), ec);
  }
  EXPECT_EQ(ReadBytes(dataDir / "elsewhere" / "inside"), "");
  // A save written through the dangling link would have created this file.
  EXPECT_FALSE(fs::exists(dataDir / "gone"));
}

// Renames that fail the way a read-only folder or a locked file would.
struct NoRenameOps : FileOps {
  int err;
  explicit NoRenameOps(int e) : err(e) {}
  // Sets errno as the system call would and returns -1. Only this rename fails; opening and
  // writing still work, so an attempt to write over the file would get through and be seen.
  int RenameNoReplace(const char*, const char*) override { return errno = err, -1; }
};

TEST_F(UnreadableSaveTest, AFileThatCannotBeRenamedIsNeverWrittenOver) {
  const std::string damaged = "\x01\x02 not a save at all, sixteen+ bytes";
  for (int err : {EACCES, EROFS, EBUSY}) {
    SCOPED_TRACE(err);
    WriteBytes(SavePath(), damaged);
    notices_.clear();
    GameEngineStorage::ResetForTests();
    Application app;
    NoRenameOps ops(err);
    // Declared outside the block because the storage object is used on after the failing
    // operations are out of scope.
    GameEngineStorage* s;
    {
      // Only start-up runs with the failing rename. The saves below could write again, so the file
      // survives because saving was disabled and not because an operation failed.
      ScopedFileOps scoped(ops);
      s = GameEngineStorage::Instance();
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(s->startupOutcome.kind, Kind::Untouchable);
    EXPECT_TRUE(s->savingDisabled);
    ASSERT_EQ(notices_.size(), 1u);
    // The notice has to give the system's own text for the error, which differs for each of the
    // three codes.
    EXPECT_NE(notices_[0].find(std::strerror(err)), std::string::npos) << notices_[0];
    // Gives the table a change worth saving, so that the refusal below is not just a save with
    // nothing to do.
    s->plist.setString("Progress", "this run only");
    EXPECT_FALSE(s->Save());
    s->OnApplicationQuit();
    EXPECT_EQ(ReadBytes(SavePath()), damaged);
  }
}

TEST_F(UnreadableSaveTest, OnlyTheNewestFewCopiesAreKept) {
  // Six damaged starts, two of them within one second.
  for (int i = 0; i < 6; ++i) {
    // The number marks which start a copy came from.
    WriteBytes(SavePath(), "damaged " + std::to_string(i) + std::string(20, '#'));
    GameEngineStorage::ResetForTests();
    Application app;
    ASSERT_TRUE(GameEngineStorage::Instance());
    EXPECT_EQ(GameEngineStorage::Instance()->startupOutcome.kind, Kind::SetAside);
    // Starts 0 to 3 fall at 12:00:00, 12:01:01, 12:02:02 and 12:03:03. The clock stands still
    // after start 3, so start 4 shares its second, and start 5 comes at 12:04:04.
    if (i != 3) Advance(61);
  }
  const auto copies = SetAsideCopies(dataDir);
  // Fatal on purpose, since the lines below index the list.
  ASSERT_EQ(copies.size(), static_cast<std::size_t>(StorageRecovery::kKeptUnreadable));
  // 12:03:03 twice (the second with "-2"), then 12:04:04: starts 3, 4 and 5.
  EXPECT_EQ(copies[0], "gameData.plist.unreadable-20260301T120303Z");
  EXPECT_EQ(copies[1], "gameData.plist.unreadable-20260301T120303Z-2");
  EXPECT_EQ(copies[2], "gameData.plist.unreadable-20260301T120404Z");
  // The first nine characters are "damaged" with the start's number, which shows that the shared
  // second did not make one copy replace the other.
  EXPECT_EQ(ReadBytes(dataDir / copies[0]).substr(0, 9), "damaged 3");
  EXPECT_EQ(ReadBytes(dataDir / copies[1]).substr(0, 9), "damaged 4");
  EXPECT_EQ(ReadBytes(dataDir / copies[2]).substr(0, 9), "damaged 5");
  ASSERT_TRUE(ReadSave());  // and the save in use is a good one
}

TEST_F(UnreadableSaveTest, ALinkedSaveIsWrittenThroughItsTargetAndTheLinkStays) {
  const fs::path real = dataDir / "synced" / "mysave.plist";
  fs::create_directories(real.parent_path());
  GameEnginePropertyList old;
  old.setInt("StartCount", 4);
  // Written straight to the target with the game's key, so that the link leads to a save that
  // loads.
  ASSERT_TRUE(old.WriteFile(real, StorageSettings::StorageKeyText()));
  fs::create_symlink(real, SavePath());
  {
    Application app;
    GameEngineStorage* s = GameEngineStorage::Instance();
    ASSERT_TRUE(s);
    // The stored 4 was read through the link and this start added one.
    EXPECT_EQ(s->plist.getInt("StartCount"), 5);
    EXPECT_TRUE(fs::is_symlink(SavePath()));
    GameEnginePropertyList t;
    // Reads the target by its own path: start-up's save must have landed there and not in a new
    // file beside the link.
    ASSERT_TRUE(t.LoadFromFile(real, StorageSettings::StorageKeyText()));
    EXPECT_EQ(t.getInt("StartCount"), 5);
  }
  // A damaged target: the link is set aside, the target is not touched.
  WriteBytes(real, "damaged through a link, more than a block");
  // The first application ended with the block above, so this is a second start on the same
  // folder.
  GameEngineStorage::ResetForTests();
  Application app;
  GameEngineStorage* s = GameEngineStorage::Instance();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->startupOutcome.kind, Kind::SetAside);
  // What was renamed is the link, so the kept copy still leads to the damaged target.
  EXPECT_TRUE(fs::is_symlink(s->startupOutcome.keptAs));
  EXPECT_EQ(ReadBytes(real), "damaged through a link, more than a block");
  // The new save is a plain file where the link was; writing through the link would have destroyed
  // the damaged data.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavePath())));
  EXPECT_TRUE(ReadSave());
}

TEST_F(UnreadableSaveTest, LeftoversOfAnInterruptedSaveGoAtTheNextStart) {
  GameEnginePropertyList old;
  old.setInt("StartCount", 2);
  ASSERT_TRUE(old.WriteFile(SavePath(), StorageSettings::StorageKeyText()));
  for (const char* name :
       {".gameData.plist.tmp-4242-0-17", ".gameData.plist.tmp381", "gameData.plist.tmp"})
    WriteBytes(dataDir / name, "half a save");
  // The same kind of temporary name but for another file, so the clean-up must match the save's
  // own name and not every leftover.
  WriteBytes(dataDir / ".patch_v1.plist.tmp-1-0-1", "not the save's");
  Application app;
  ASSERT_TRUE(GameEngineStorage::Instance());
  // The whole save loaded, 2 became 3, and the half-written files played no part.
  EXPECT_EQ(GameEngineStorage::Instance()->plist.getInt("StartCount"), 3);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dataDir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // The exact listing also shows that start-up's own save left no temporary file and that nothing
  // was set aside.
  EXPECT_EQ(names, (std::vector<std::string>{".patch_v1.plist.tmp-1-0-1", "gameData.plist"}));
}

TEST_F(UnreadableSaveTest, WhatCannotBeReadBackIsNotWritten) {
  Application app;
  GameEngineStorage* s = GameEngineStorage::Instance();
  ASSERT_TRUE(s);
  // Find the document size around a text of known length, then fill to the limit.
  s->plist.setString("Big", "a");
  // One letter takes one byte, so the size less that letter is the cost of everything else. If the
  // document measures 501 bytes with "a", base is 500 and limit - 500 letters fill it exactly.
  const std::size_t base = PropertyListWriter::Write(s->plist)->size() - 1;
  const std::size_t limit = PropertyListReader::kMaxDocumentBytes;
  s->plist.setString("Big", std::string(limit - base, 'a'));
  ASSERT_EQ(PropertyListWriter::Write(s->plist)->size(), limit);
  // Drops earlier notices, so the single one expected further down has to come from the refused
  // save; the save at the limit must give none.
  notices_.clear();
  ASSERT_TRUE(s->Save());  // exactly the reader's limit: written and read back
  auto back = ReadSave();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getString("Big").size(), limit - base);
  // Kept to show later that the refused save left the file as it was, byte for byte.
  const std::string before = ReadBytes(SavePath());

  // One letter more than fits, so the document is a single byte over the limit.
  s->plist.setString("Big", std::string(limit - base + 1, 'a'));
  std::string why;
  EXPECT_FALSE(PropertyListWriter::Write(s->plist, {}, &why));
  EXPECT_NE(why.find("16 MiB"), std::string::npos) << why;
  LogCapture cap;
  EXPECT_FALSE(s->Save());
  EXPECT_TRUE(cap.Contains("GameEnginePropertyList: failed to save plist data to root dict node"));
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0],
            "Failed to save game data. Check if you have enough space in your internal storage.");
  EXPECT_EQ(ReadBytes(SavePath()), before);
  // The limit holds without a key as well, and the refusal must not leave an empty or partial file
  // behind.
  EXPECT_FALSE(s->plist.WriteFile(dataDir / "copy.plist", std::nullopt));
  EXPECT_FALSE(fs::exists(dataDir / "copy.plist"));
}

TEST_F(UnreadableSaveTest, StartUpMakesItsFolderAndFilePrivate) {
  const fs::path sub = dataDir / "new" / "data";
  // Neither "new" nor "data" exists yet, so start-up has to create both levels, and both are
  // checked.
  Paths::SetDataDirOverride(sub);
  Application app;
  ASSERT_TRUE(GameEngineStorage::Instance());
  struct stat st;
  for (const auto& [path, mode] :
       {std::pair{dataDir / "new", 0700u}, {sub, 0700u}, {sub / "gameData.plist", 0600u}}) {
    SCOPED_TRACE(path.string());
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky,
    // so an extra bit of any kind fails the comparison.
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
}

TEST_F(UnreadableSaveTest, ANoticeGivenBeforeAnyHandlerWaitsForTheFirst) {
  StorageSettings::Providers p;
  p.gameVersion = [this] { return version_; };
  StorageSettings::SetProviders(p);  // no handler: the menus do not exist yet
  WriteBytes(SavePath(), "damaged, and nobody to tell yet");
  LogCapture cap;
  Application app;
  ASSERT_TRUE(GameEngineStorage::Instance());
  // Logged at once, held for whatever shows it later.
  EXPECT_TRUE(cap.Contains("GameEngineStorage: notification: Your saved game could not be read"));
  std::vector<std::string> shown;
  p.showNotification = [&](std::string_view t) { shown.emplace_back(t); };
  // Setting a handler is enough to deliver the held notice; no save or frame is needed in between.
  StorageSettings::SetProviders(p);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], GameEngineStorage::Instance()->startupOutcome.notice);
  // Setting the same providers again must not repeat it, so the notice is dropped once it has been
  // handed over.
  StorageSettings::SetProviders(p);
  EXPECT_EQ(shown.size(), 1u);  // once
}

}  // namespace
