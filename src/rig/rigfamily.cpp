/*
 * Turns a rig name into its protocol family through the preset list, and answers the family
 * questions asked elsewhere.
 */
#include "rig/rigfamily.h"

#include "rig/rigpresets.h"

namespace rig {

RigFamily FamilyOf(const QString& rigType) {
  const RigPreset* preset = FindPreset(rigType);
  // A name with no preset gives NoProtocol, so nothing is polled or sent for it.
  return preset == nullptr ? RigFamily::NoProtocol : preset->family;
}

// The plain Yaesu plus the five families that TakesOpcode0A lists.
bool IsBinaryYaesu(RigFamily family) { return family == RigFamily::Yaesu || TakesOpcode0A(family); }

bool TakesOpcode0A(RigFamily family) {
  switch (family) {
    case RigFamily::Yaesu757:
    case RigFamily::Yaesu890:
    case RigFamily::Yaesu920:
    case RigFamily::Yaesu990:
    case RigFamily::Yaesu1000: return true;
    default: return false;
  }
}

bool IsCiv(RigFamily family) {
  return family == RigFamily::Icom || family == RigFamily::Icom735 || family == RigFamily::OmniVI;
}

bool NeedsAgreeingBlocks(RigFamily family) { return IsBinaryYaesu(family); }

}  // namespace rig
