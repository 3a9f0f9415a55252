/*
 * Plays wave files for a multimedia control and measures their length from the file's RIFF header.
 * MMControl::Command sends command strings, matched in any letter case, to Open, Play, Stop and
 * Close. Open requires DeviceType "WaveAudio", closes any file already open, reads the length with
 * WaveFileLength, and makes a player the first time it is needed. NewWavePlayer makes a
 * QtWavePlayer, unless a ScriptedWavePlayback is alive; then it makes a ScriptedWavePlayer that
 * shares the script's state, which records each path played and lets a test stop every player.
 * Mode tells not-open, playing or stopped from the open path and the player's flag.
 */
#include "platform/mciwave.h"

#include "platform/errors.h"
#include "platform/paths.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

namespace {

// A header with more chunks before its format and data is no wave file this program plays.
constexpr int kMostChunksRead = 64;

[[noreturn]] void NotAWaveFile() { throw RuntimeError(QStringLiteral("Invalid file format"), 321); }

// Reads four bytes at offset at; callers check first that they are there (an 8-byte chunk header,
// a 16-byte format body).
quint32 LittleEndian32(const QByteArray& bytes, qsizetype at) {
  return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Plays through Qt Multimedia (the GStreamer backend plays to the end without a sound server).
// Playing ends at the end of the file, on an error, or when stopped.
class QtWavePlayer : public WavePlayer {
 public:
  // Each of the three signals can clear playing_; they use player_ as context, so they are
  // disconnected when the player goes.
  QtWavePlayer() {
    player_.setAudioOutput(&output_);
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this](QMediaPlayer::MediaStatus status) {
      if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) playing_ = false;
    });
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this] { playing_ = false; });
    QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, &player_, [this](QMediaPlayer::PlaybackState state) {
      if (state == QMediaPlayer::StoppedState) playing_ = false;
    });
  }

  // Playing from before the source is set, so that a file refused at once is not playing.
  void Play(const QString& nativePath) override {
    // Stops the previous sound before playing_ is set, so the stopped state that stop reports
    // cannot clear the new flag.
    player_.stop();
    playing_ = true;
    player_.setSource(QUrl::fromLocalFile(nativePath));
    player_.play();
  }

  void Stop() override {
    playing_ = false;
    player_.stop();
  }

  bool Playing() const override { return playing_; }

 private:
  QAudioOutput output_;  // outlives the player that sounds through it
  QMediaPlayer player_;
  bool playing_ = false;
};

}  // namespace

class ScriptedWavePlayer;

// Shared by the script and every player made while it lives: played lists paths in Play order, and
// players lists the live players, each one removed by its destructor.
struct ScriptedWavePlayback::State {
  QStringList played;
  std::vector<ScriptedWavePlayer*> players;
};

namespace {

// Weak, so only the ScriptedWavePlayback decides how long scripting lasts; the players it made
// keep the state alive through their shared_ptr.
std::weak_ptr<ScriptedWavePlayback::State> activeScript;

}  // namespace

class ScriptedWavePlayer : public WavePlayer {
 public:
  explicit ScriptedWavePlayer(std::shared_ptr<ScriptedWavePlayback::State> state) : state_(std::move(state)) {
    state_->players.push_back(this);
  }
  ~ScriptedWavePlayer() override { std::erase(state_->players, this); }

  // Opens no file: it only records the path, and the player stays playing until Stop or
  // FinishPlaying.
  void Play(const QString& nativePath) override {
    state_->played << nativePath;
    playing_ = true;
  }
  void Stop() override { playing_ = false; }
  bool Playing() const override { return playing_; }

 private:
  std::shared_ptr<ScriptedWavePlayback::State> state_;
  bool playing_ = false;
};

namespace {

std::unique_ptr<WavePlayer> NewWavePlayer() {
  if (auto script = activeScript.lock()) return std::make_unique<ScriptedWavePlayer>(std::move(script));
  return std::make_unique<QtWavePlayer>();
}

}  // namespace

// Milliseconds of sound in the data chunk: data bytes times 1000 over the format's bytes per
// second. For example, 88200 bytes at 44100 bytes a second is 2000 ms.
std::int32_t WaveFileLength(const QString& nativePath) {
  const FileDescriptor opened = OpenRegularFile(nativePath);
  QFile file;
  // Reads through the descriptor that opened owns and closes.
  if (!file.open(opened.Get(), QIODevice::ReadOnly)) throw FileAccessError(0);
  const qint64 fileSize = file.size();
  const QByteArray riff = file.read(12);
  // 12 bytes: "RIFF", a size that is not used, then "WAVE".
  if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") NotAWaveFile();

  quint32 bytesPerSecond = 0;
  std::optional<qint64> dataBytes;
  qint64 position = 12;
  for (int chunk = 0; chunk < kMostChunksRead && (bytesPerSecond == 0 || !dataBytes); ++chunk) {
    // A failed seek or a short header ends the walk; the check after the loop then rejects the
    // file if the format or the data is missing.
    if (!file.seek(position)) break;
    const QByteArray header = file.read(8);
    if (header.size() < 8) break;
    const QByteArray id = header.left(4);
    const quint32 size = LittleEndian32(header, 4);
    const qint64 body = position + 8;
    if (id == "fmt ") {
      const QByteArray format = file.read(16);
      if (size < 16 || format.size() < 16) NotAWaveFile();
      // The bytes per second come 8 bytes into the format body, after the format tag, the channels
      // and the sample rate.
      bytesPerSecond = LittleEndian32(format, 8);
    } else if (id == "data") {
      // Capped at the bytes actually present, so a truncated file gives the length of what it
      // holds.
      dataBytes = std::min<qint64>(size, fileSize - body);
    }
    // Example: a 17-byte chunk is followed by the next header 18 bytes after its body starts.
    position = body + size + (size & 1);  // chunks are padded to an even size
  }
  if (bytesPerSecond == 0 || !dataBytes) NotAWaveFile();
  // The data is no larger than the file, so multiplying by 1000 fits in qint64.
  return static_cast<std::int32_t>(std::min<qint64>(*dataBytes * 1000 / bytesPerSecond, INT32_MAX));
}

MMControl::MMControl() = default;
MMControl::~MMControl() = default;

void MMControl::Command(const QString& command) {
  const auto is = [&command](const char* name) {
    return command.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
  };
  if (is("Open")) {
    Open();
  } else if (is("Play")) {
    if (openPath_.isEmpty()) InvalidProcedureCall();
    player_->Play(openPath_);
  } else if (is("Stop")) {
    if (player_) player_->Stop();
  } else if (is("Close")) {
    Close();
  } else {
    InvalidPropertyValue();
  }
}

void MMControl::Open() {
  if (DeviceType.compare(QLatin1String("WaveAudio"), Qt::CaseInsensitive) != 0) InvalidProcedureCall();
  // Closing first leaves the control closed (no path, length 0) when the new file is rejected.
  Close();
  const QString nativePath = NativePath(FileName);
  length_ = WaveFileLength(nativePath);
  openPath_ = nativePath;
  // The player is kept through Close and later Opens, so a script must exist before the first Open
  // to catch it.
  if (!player_) player_ = NewWavePlayer();
}

void MMControl::Close() {
  if (player_) player_->Stop();
  openPath_.clear();
  length_ = 0;
}

int MMControl::Mode() const {
  if (openPath_.isEmpty()) return MciModeNotOpen;
  // player_ is set whenever openPath_ is, because Open sets both.
  return player_->Playing() ? MciModePlay : MciModeStop;
}

// The newest playback becomes active; each ScriptedWavePlayer made from then on records into it.
ScriptedWavePlayback::ScriptedWavePlayback() : state_(std::make_shared<State>()) { activeScript = state_; }

ScriptedWavePlayback::~ScriptedWavePlayback() { activeScript.reset(); }

const QStringList& ScriptedWavePlayback::Played() const { return state_->played; }

int ScriptedWavePlayback::PlayingCount() const {
  return static_cast<int>(std::count_if(state_->players.begin(), state_->players.end(),
                                        [](const ScriptedWavePlayer* player) { return player->Playing(); }));
}

// Acts as if every sound had ended; Played keeps its list.
void ScriptedWavePlayback::FinishPlaying() {
  for (ScriptedWavePlayer* player : state_->players) player->Stop();
}

}  // namespace platform
