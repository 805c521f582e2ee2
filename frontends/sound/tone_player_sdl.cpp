// The build with sound: the speaker's tones synthesised by ToneGenerator and
// played through SDL2's audio subsystem (no video, no SDL signal handlers).
#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "frontends/sound/sdl_tone_player.h"
#include "frontends/sound/tone_generator.h"

namespace sound {

namespace {

tk::Micros NowMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// SDL and the sound libraries below it write notices to stderr while a device
// is looked for (ALSA lists every card it cannot find). On the terminal that
// text would land in the middle of the game screen, so while the device is
// opened stderr goes to /dev/null when it is a terminal. The program itself
// writes to stderr only after its host, and with it this player, is gone.
class QuietStderr {
 public:
  QuietStderr() {
    if (isatty(STDERR_FILENO) == 0) return;
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0 && dup2(null, STDERR_FILENO) < 0) {
      close(saved_);
      saved_ = -1;
    }
    close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

void SDLCALL DropLogMessage(void* /*userdata*/, int /*category*/, SDL_LogPriority /*priority*/,
                            const char* /*message*/) {}

// Buffers in a row with nothing to play before WaitUntilPlayed is satisfied:
// the one that finished the last tone has then been written out.
constexpr int kSilentBuffersAfterLast = 3;

}  // namespace

struct SdlTonePlayer::Impl {
  enum class State { kOpening, kOpen, kFailed };

  std::mutex mutex;
  std::condition_variable changed;
  State state = State::kOpening;
  ToneGenerator generator{kSampleRate, static_cast<std::int16_t>(kAmplitude), kLeadSamples};
  PendingTones pending;
  int silentBuffers = 0;

  // Set by the opening thread, read by the destructor after it has joined.
  bool subsystemUp = false;
  SDL_AudioDeviceID device = 0;
  std::thread opener;

  void Open();
  void Fail();
  static void SDLCALL Fill(void* self, Uint8* stream, int length);
};

void SdlTonePlayer::Impl::Fail() {
  {
    std::lock_guard lock(mutex);
    state = State::kFailed;
    pending.Clear();
  }
  changed.notify_all();
}

void SdlTonePlayer::Impl::Open() {
  // The terminal host handles SIGINT, SIGTERM and the rest itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_LogSetOutputFunction(&DropLogMessage, nullptr);
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Fail();
    return;
  }
  subsystemUp = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = static_cast<Uint16>(kBufferSamples);
  want.callback = &Impl::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device wants, and the
  // callback always gets the format asked for.
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    Fail();
    return;
  }
  {
    std::lock_guard lock(mutex);
    for (const ToneRequest& tone : pending.TakeDue(NowMicros())) generator.Add(tone);
    state = State::kOpen;
  }
  changed.notify_all();
  SDL_PauseAudioDevice(device, 0);
}

void SDLCALL SdlTonePlayer::Impl::Fill(void* self, Uint8* stream, int length) {
  Impl& im = *static_cast<Impl*>(self);
  std::array<std::int16_t, kBufferSamples> chunk{};
  std::size_t bytesLeft = length > 0 ? static_cast<std::size_t>(length) : 0;
  {
    std::lock_guard lock(im.mutex);
    while (bytesLeft >= sizeof(std::int16_t)) {
      const std::size_t samples = std::min(chunk.size(), bytesLeft / sizeof(std::int16_t));
      im.generator.Generate(std::span(chunk.data(), samples));
      std::memcpy(stream, chunk.data(), samples * sizeof(std::int16_t));
      stream += samples * sizeof(std::int16_t);
      bytesLeft -= samples * sizeof(std::int16_t);
    }
    if (im.generator.Idle()) {
      if (im.silentBuffers < kSilentBuffersAfterLast) ++im.silentBuffers;
    } else {
      im.silentBuffers = 0;
    }
  }
  if (bytesLeft > 0) std::memset(stream, 0, bytesLeft);
  im.changed.notify_all();
}

SdlTonePlayer::SdlTonePlayer() : impl_(std::make_unique<Impl>()) {
  // The opening thread, and SDL's audio thread started from it, take no
  // asynchronous signals: those belong to the main thread, whose host waits
  // for them. Signals raised by a fault stay deliverable.
  sigset_t all{};
  sigfillset(&all);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP}) sigdelset(&all, fault);
  sigset_t old{};
  pthread_sigmask(SIG_BLOCK, &all, &old);
  try {
    impl_->opener = std::thread([im = impl_.get()] {
      im->Open();
      // SDL frees what it keeps per thread (its error text) only for threads
      // it started itself.
      SDL_TLSCleanup();
    });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    impl_->state = Impl::State::kFailed;
    return;
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

SdlTonePlayer::~SdlTonePlayer() {
  if (impl_->opener.joinable()) impl_->opener.join();
  if (impl_->device != 0) SDL_CloseAudioDevice(impl_->device);
  if (impl_->subsystemUp) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
  }
}

bool SdlTonePlayer::Play(int frequency, tk::Micros duration) {
  Impl& im = *impl_;
  std::lock_guard lock(im.mutex);
  switch (im.state) {
    case Impl::State::kFailed:
      return false;
    case Impl::State::kOpening:
      im.pending.Add(frequency, duration, NowMicros());
      return true;
    case Impl::State::kOpen:
      im.silentBuffers = 0;
      im.generator.Add(frequency, duration);
      return true;
  }
  return false;
}

bool SdlTonePlayer::WaitUntilOpen() {
  Impl& im = *impl_;
  std::unique_lock lock(im.mutex);
  im.changed.wait(lock, [&] { return im.state != Impl::State::kOpening; });
  return im.state == Impl::State::kOpen;
}

bool SdlTonePlayer::WaitUntilPlayed(std::chrono::milliseconds timeout) {
  Impl& im = *impl_;
  std::unique_lock lock(im.mutex);
  return im.changed.wait_for(lock, timeout, [&] {
    return im.state == Impl::State::kFailed ||
           (im.state == Impl::State::kOpen && im.generator.Idle() &&
            im.silentBuffers >= kSilentBuffersAfterLast);
  }) && im.state == Impl::State::kOpen;
}

std::unique_ptr<TonePlayer> MakeTonePlayer(bool mute) {
  const char* muteVariable = std::getenv("TEXTMODE_MUTE");
  if (mute || (muteVariable != nullptr && muteVariable[0] != '\0')) return nullptr;
  return std::make_unique<SdlTonePlayer>();
}

}  // namespace sound
