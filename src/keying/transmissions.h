#pragma once

// What the program sends goes out one message at a time, of one kind: CW keyed on a line (a message
// or the code practice's text), CW handed to the keyer device, or a voice message with its
// push-to-talk. Whichever began first, an Esc in any window of the program and a stop signal stop it
// all, and a message of the other kind stops it before it starts.
namespace keying {

// Whether anything is being sent: CW keyed or waiting to be, the code practice's text, text the
// keyer device holds (it is asked), a voice message playing or its push-to-talk keyed.
bool TransmissionInProgress();

// Stops every message being sent and every repeat armed: the CW after the character being keyed,
// the keyer device's text, the voice message and its push-to-talk at once. Loads no window, and
// a step that fails is traced and the rest still done.
void StopEveryTransmission() noexcept;

// What an Esc does first in every window (platform::SetEscapeHook): stops every transmission, or,
// with nothing being sent, the repeats armed. Returns whether anything was being sent.
bool StopOnEscape() noexcept;

// Whether a key typed where each key is sent as it is typed goes out: an Esc stops (above) and is
// never a character to send.
bool IsCharacterToSend(int KeyAscii);

// The repeats armed: a repeated CW message with the rest of it, a voice message's next playing.
void StopArmedRepeats();

// The CW alone: the send buffer, the code practice's text, the keyer device's text and the repeat.
void StopCWMessages();

// The voice message alone: its playback, its push-to-talk and its repeat.
void StopVoiceMessage();

}  // namespace keying
