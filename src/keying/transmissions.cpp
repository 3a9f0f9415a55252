#include "keying/transmissions.h"

#include "keying/cwfrm.h"
#include "keying/frmcodepractice.h"
#include "keying/globals.h"
#include "keying/phonefrm.h"
#include "keying/tapplinkloader.h"
#include "platform/escapekey.h"
#include "platform/instances.h"
#include "platform/keys.h"
#include "platform/trace.h"

namespace keying {

namespace {

// Asks the open device; TPStatus keeps what it said.
bool KeyerDeviceHoldsText() {
  if (TPVersion == 0) return false;
  platform::SkipOnError(lcKeying, [] { TPStatus = tp_getstatus(); });
  return TPStatus > 0;
}

bool VoiceMessageOn() { return platform::IsLoaded<PhoneFrm>() && platform::Instance<PhoneFrm>().Sending(); }

// Between two of its characters nothing else tells that the practice text is being sent.
bool PracticeTextOn() {
  return platform::IsLoaded<frmCodePractice>() && platform::Instance<frmCodePractice>().Sending();
}

[[maybe_unused]] const bool escapeStopsSending = [] {
  platform::SetEscapeHook(&StopOnEscape);
  return true;
}();

}  // namespace

// The device is asked first, so that TPStatus is fresh whatever else is sent.
bool TransmissionInProgress() {
  const bool deviceHoldsText = KeyerDeviceHoldsText();
  return deviceHoldsText || CWSending == 1 || !CWBuffer.isEmpty() || PracticeTextOn() || VoiceMessageOn();
}

void StopEveryTransmission() noexcept {
  platform::SkipOnError(lcKeying, &StopCWMessages);
  platform::SkipOnError(lcKeying, &StopVoiceMessage);
}

bool StopOnEscape() noexcept {
  bool sending = false;
  platform::SkipOnError(lcKeying, [&sending] { sending = TransmissionInProgress(); });
  // The keyer device is told to drop its text only while it holds some.
  if (sending) {
    StopEveryTransmission();
  } else {
    platform::SkipOnError(lcKeying, &StopArmedRepeats);
  }
  return sending;
}

bool IsCharacterToSend(int KeyAscii) { return KeyAscii != platform::KeyEscape; }

void StopArmedRepeats() {
  if (CWRepeat != 0) StopCWMessages();
  if (PhoneRepeat != 0 && platform::IsLoaded<PhoneFrm>()) platform::Instance<PhoneFrm>().StopRepeat();
}

// The loop keying the buffer ends after its character; the device drops what it holds.
void StopCWMessages() {
  CWBuffer.clear();
  CWRepeat = 0;
  if (platform::IsLoaded<CWFrm>()) platform::Instance<CWFrm>().tmrRepeat.SetEnabled(false);
  if (platform::IsLoaded<frmCodePractice>()) platform::Instance<frmCodePractice>().Command4_Click();
  if (TPVersion != 0) platform::SkipOnError(lcKeying, [] { tp_clearbuf(); });
}

void StopVoiceMessage() {
  if (platform::IsLoaded<PhoneFrm>()) platform::Instance<PhoneFrm>().StopMessage();
}

}  // namespace keying
