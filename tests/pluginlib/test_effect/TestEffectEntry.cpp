// Entry functions of the test plug-in bundles, shaped like those of the real plug-ins.
#include "TestEffect.h"

#ifndef TEST_EFFECT_ID
#define TEST_EFFECT_ID "ZtEf"
#endif

HYX_EXPORT AEffect* main_macho(HyxHostCallback host) {
  if (host == nullptr || host(nullptr, kHyxHostVersion, 0, 0, nullptr, 0) == 0) return nullptr;
  auto* effect = new test_effect::TestEffect(host, true, hyxFourCC(TEST_EFFECT_ID));
  if (!effect->initialize()) {
    delete effect;
    return nullptr;
  }
  return effect->getAeffect();
}

HYX_EXPORT AEffect* HYXPluginMain(HyxHostCallback host) {
  return main_macho(host);
}
