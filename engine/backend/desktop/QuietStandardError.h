#pragma once
// While one lives, standard error goes nowhere. The libraries under SDL (sound servers, ALSA, Wayland) print
// their own diagnostics while SDL probes them; without a device they would bury the single line that says
// what is missing. SDL_GetError still carries the reason.
namespace engine {

class QuietStandardError {
  public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved;
};

}  // namespace engine
