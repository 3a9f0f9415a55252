#pragma once

// Esc means "stop" to the program as a whole. An Esc pressed in any of its windows, a form modal or
// not, a box, a common dialog, an open menu, a window a modal one blocks, during a drag, first runs
// the one hook registered here, and then reaches the window, which does with it what it does there
// (a box closes). So a message being sent
// stops whichever window has the keyboard, also one added later. The part that stops registers the
// hook before main (the keying: keying::StopOnEscape); the platform knows only the hook.
namespace platform {

// Returns whether it stopped anything.
using EscapeHook = bool (*)() noexcept;

// Registers the hook; returns the one it replaces.
EscapeHook SetEscapeHook(EscapeHook hook);

// Whether the Esc the program is handling now stopped something, for a window whose own meaning of
// Esc applies only when nothing was stopped (the main window clears its entry line then). The
// repeats of an Esc held down stopped something when its press did.
bool EscapeStoppedSomething();

}  // namespace platform
