// The build with sound: the speaker's tones synthesised by ToneGenerator and
// played through SDL2's audio subsystem (no video, no SDL signal handlers).
// SDL is not linked in: its shared library is loaded when the first tone is
// asked for, so a program that never sounds pays neither the memory nor the
// start-up time of SDL and the sound-server libraries it depends on.
#include <SDL.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frontends/sdl/sdl_library.h"
#include "frontends/sound/sdl_tone_player.h"
#include "frontends/sound/tone_generator.h"

namespace sound {

namespace {

void SDLCALL DropLogMessage(void* /*userdata*/, int /*category*/, SDL_LogPriority /*priority*/,
                            const char* /*message*/) {}

// The SDL entry points the player calls, looked up in the shared library.
// The types come from SDL's own declarations, so a signature cannot drift.
struct SdlApi {
  decltype(&SDL_SetHint) setHint = nullptr;
  decltype(&SDL_LogSetOutputFunction) logSetOutputFunction = nullptr;
  decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
  decltype(&SDL_WasInit) wasInit = nullptr;
  decltype(&SDL_Quit) quit = nullptr;
  decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
  decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
  decltype(&SDL_TLSCleanup) tlsCleanup = nullptr;

  // Loads `library` and looks up every entry point. On failure every
  // pointer stays null. The library stays loaded (sdl::OpenLibrary).
  bool Load(const std::string& library) {
    void* handle = sdl::OpenLibrary(library.c_str());
    if (handle == nullptr) return false;
    SdlApi api;
    const bool found = sdl::Find(handle, "SDL_SetHint", api.setHint) &&
                       sdl::Find(handle, "SDL_LogSetOutputFunction", api.logSetOutputFunction) &&
                       sdl::Find(handle, "SDL_InitSubSystem", api.initSubSystem) &&
                       sdl::Find(handle, "SDL_QuitSubSystem", api.quitSubSystem) &&
                       sdl::Find(handle, "SDL_WasInit", api.wasInit) &&
                       sdl::Find(handle, "SDL_Quit", api.quit) &&
                       sdl::Find(handle, "SDL_OpenAudioDevice", api.openAudioDevice) &&
                       sdl::Find(handle, "SDL_PauseAudioDevice", api.pauseAudioDevice) &&
                       sdl::Find(handle, "SDL_CloseAudioDevice", api.closeAudioDevice) &&
                       sdl::Find(handle, "SDL_TLSCleanup", api.tlsCleanup);
    if (!found) return false;
    *this = api;
    return true;
  }
};

// SDL's subsystems are global to the process: a player given up while its
// device opened may still be starting or stopping them when the next one
// starts. One player at a time loads, starts, opens, closes and stops SDL.
std::mutex& SdlLifetimeMutex() {
  static std::mutex mutex;
  return mutex;
}

// Buffers in a row with nothing to play before WaitUntilPlayed is satisfied:
// the one that finished the last tone has then been written out.
constexpr int kSilentBuffersAfterLast = 3;

}  // namespace

struct SdlTonePlayer::Impl {
  explicit Impl(std::string libraryFile) : library(std::move(libraryFile)) {
    pending.reserve(ToneGenerator::kCapacity);
  }

  const std::string library;
  std::mutex mutex;
  std::condition_variable changed;
  State state = State::kIdle;
  ToneGenerator generator{kSampleRate, static_cast<std::int16_t>(kAmplitude), kLeadSamples};
  // Tones asked for while the device opens, played in full when it is open:
  // a short beep heard a little late tells more than one cut away. As many as
  // the generator holds; more are dropped, as the generator would.
  std::vector<ToneRequest> pending;
  int silentBuffers = 0;
  // Tones were queued and the device then failed to open.
  bool lost = false;
  std::function<void()> lostHandler;

  // The player was stopped or destroyed while the device opened: the opening
  // thread, no longer waited for, cleans up after itself.
  bool abandoned = false;
  // stderr silenced while the device opens (guarded by `mutex`).
  // While the device is opened, stderr goes to /dev/null when it is a
  // terminal: the notices would land in the middle of the game screen. The
  // program itself writes to stderr only after its host is gone.
  sdl::QuietStderr quiet;

  // Set by the opening thread, read by the destructor after it has joined.
  SdlApi sdl;
  bool subsystemUp = false;
  SDL_AudioDeviceID device = 0;
  std::thread opener;

  // Called with `mutex` held while the state is kIdle; `self` is this Impl,
  // kept alive by the thread for as long as it runs.
  void StartOpening(const std::shared_ptr<Impl>& self);
  void Open();
  void Fail();
  // Closes the device and the audio subsystem, if they were opened.
  void Close();
  // With `mutex` held: gives up an opening still running (the thread is
  // detached and cleans up itself). Returns true when tones were lost.
  bool Abandon();
  static void SDLCALL Fill(void* self, Uint8* stream, int length);
};

void SdlTonePlayer::Impl::Fail() {
  {
    std::lock_guard lock(mutex);
    if (abandoned) return;
    state = State::kFailed;
    if (!pending.empty()) {
      lost = true;
      // Under the lock, so that a handler being replaced is never running.
      if (lostHandler) lostHandler();
    }
    pending.clear();
  }
  changed.notify_all();
}

void SdlTonePlayer::Impl::StartOpening(const std::shared_ptr<Impl>& self) {
  state = State::kOpening;
  // The opening thread, and SDL's audio thread started from it, take no
  // asynchronous signals: those belong to the main thread, whose host waits
  // for them. Signals raised by a fault stay deliverable.
  sigset_t all{};
  sigfillset(&all);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP}) sigdelset(&all, fault);
  sigset_t old{};
  pthread_sigmask(SIG_BLOCK, &all, &old);
  try {
    opener = std::thread([self] {
      self->Open();
      bool closeHere = false;
      {
        std::lock_guard lock(self->mutex);
        closeHere = self->abandoned;
      }
      // Nobody waits for this thread any more: the device it opened late
      // is closed here.
      if (closeHere) self->Close();
      // SDL frees what it keeps per thread (its error text) only for threads
      // it started itself.
      if (self->sdl.tlsCleanup != nullptr) self->sdl.tlsCleanup();
    });
  } catch (...) {
    state = State::kFailed;
    pending.clear();
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void SdlTonePlayer::Impl::Open() {
  const auto env = [](const char* name) -> const char* { return std::getenv(name); };
  const auto exists = [](const std::string& path) { return access(path.c_str(), F_OK) == 0; };
  if (!AudioMayExist(env, exists)) {
    Fail();
    return;
  }
  const std::lock_guard lifetime(SdlLifetimeMutex());
  // Libraries loaded with SDL may talk on stderr from their constructors on.
  // Put back when the opening ends, or when the player is given up while it
  // still runs, so the program's own messages at exit are seen.
  {
    std::lock_guard lock(mutex);
    if (abandoned) return;
    quiet.Begin(sdl::QuietStderr::When::kOnlyOnATerminal);
  }
  struct EndQuiet {
    Impl& im;
    ~EndQuiet() {
      std::lock_guard lock(im.mutex);
      im.quiet.End();
    }
  } endQuiet{*this};
  if (!sdl.Load(library)) {
    Fail();
    return;
  }
  // The terminal host handles SIGINT, SIGTERM and the rest itself.
  sdl.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl.logSetOutputFunction(&DropLogMessage, nullptr);
  if (sdl.initSubSystem(SDL_INIT_AUDIO) != 0) {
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
  device = sdl.openAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    Fail();
    return;
  }
  {
    std::lock_guard lock(mutex);
    if (abandoned) return;
    for (const ToneRequest& tone : pending) generator.Add(tone);
    pending.clear();
    state = State::kOpen;
  }
  changed.notify_all();
  sdl.pauseAudioDevice(device, 0);
}

void SdlTonePlayer::Impl::Close() {
  const std::lock_guard lifetime(SdlLifetimeMutex());
  if (device != 0) sdl.closeAudioDevice(device);
  device = 0;
  if (subsystemUp) {
    sdl.quitSubSystem(SDL_INIT_AUDIO);
    if (sdl.wasInit(0) == 0) sdl.quit();
  }
  subsystemUp = false;
}

bool SdlTonePlayer::Impl::Abandon() {
  if (state == State::kOpening) {
    abandoned = true;
    quiet.End();
    state = State::kFailed;
    if (!pending.empty()) lost = true;
    pending.clear();
    lostHandler = nullptr;
    if (opener.joinable()) opener.detach();
  } else if (state != State::kFailed) {
    // Idle or open: nothing more is played.
    state = State::kFailed;
  }
  changed.notify_all();
  return std::exchange(lost, false);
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

bool AudioMayExist(const std::function<const char*(const char*)>& env,
                   const std::function<bool(const std::string&)>& exists) {
  const auto set = [&](const char* name) {
    const char* value = env(name);
    return value != nullptr && *value != '\0';
  };
  if (set("SDL_AUDIODRIVER") || set("PULSE_SERVER") || exists("/dev/snd")) return true;
  if (!set("XDG_RUNTIME_DIR")) return false;
  const std::string runtime = env("XDG_RUNTIME_DIR");
  return exists(runtime + "/pulse/native") || exists(runtime + "/pipewire-0");
}

SdlTonePlayer::SdlTonePlayer(std::string library)
    : impl_(std::make_shared<Impl>(std::move(library))) {}

SdlTonePlayer::~SdlTonePlayer() {
  Impl& im = *impl_;
  {
    // A sound server that accepts and never answers can hold the opening
    // for half a minute: the program does not wait for it to end.
    std::lock_guard lock(im.mutex);
    im.Abandon();
  }
  if (!im.opener.joinable()) return;
  // The opening is over (the device open, or failed): the thread only
  // finishes.
  im.opener.join();
  im.Close();
}

bool SdlTonePlayer::Play(int frequency, tk::Micros duration) {
  Impl& im = *impl_;
  std::lock_guard lock(im.mutex);
  switch (im.state) {
    case State::kIdle:
      im.StartOpening(impl_);
      if (im.state == State::kFailed) return false;
      [[fallthrough]];
    case State::kOpening:
      if (im.pending.size() < ToneGenerator::kCapacity) im.pending.push_back({frequency, duration});
      return true;
    case State::kOpen:
      im.silentBuffers = 0;
      im.generator.Add(frequency, duration);
      return true;
    case State::kFailed:
      return false;
  }
  return false;
}

void SdlTonePlayer::SetLostHandler(std::function<void()> handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->lostHandler = std::move(handler);
}

bool SdlTonePlayer::Stop() {
  std::lock_guard lock(impl_->mutex);
  return impl_->Abandon();
}

bool SdlTonePlayer::TakeLost() {
  std::lock_guard lock(impl_->mutex);
  return std::exchange(impl_->lost, false);
}

SdlTonePlayer::State SdlTonePlayer::GetState() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->state;
}

bool SdlTonePlayer::WaitUntilOpen() {
  Impl& im = *impl_;
  std::unique_lock lock(im.mutex);
  if (im.state == State::kIdle) im.StartOpening(impl_);
  im.changed.wait(lock, [&] { return im.state != State::kOpening; });
  return im.state == State::kOpen;
}

bool SdlTonePlayer::WaitUntilPlayed(std::chrono::milliseconds timeout) {
  Impl& im = *impl_;
  std::unique_lock lock(im.mutex);
  return im.changed.wait_for(lock, timeout, [&] {
    return im.state == State::kFailed || (im.state == State::kOpen && im.generator.Idle() &&
                                          im.silentBuffers >= kSilentBuffersAfterLast);
  }) && im.state == State::kOpen;
}

std::unique_ptr<TonePlayer> MakeTonePlayer(bool mute) {
  const char* muteVariable = std::getenv("TEXTMODE_MUTE");
  if (mute || (muteVariable != nullptr && muteVariable[0] != '\0')) return nullptr;
  return std::make_unique<SdlTonePlayer>();
}

}  // namespace sound
