// Components that adapt a scene to the edition being run: they hide their object in one edition
// or on one platform, each time the object starts or is enabled again (so an object that a
// window activates is hidden again at once), or swap an image's sprite in the China edition.
#pragma once

#include "engine/core/runtime_platform.h"
#include "engine/graphics/sprite.h"
#include "engine/scene/component.h"

// Hidden in the China edition; with `disableOnlyOnTest`, only while its test switch is on.
class DisableOnChina : public engine::Component {
 public:
  bool disableOnlyOnTest = false;

 protected:
  void OnEnable() override;
};

// Shown only in the China edition; with `disableOtherThanChinaTest`, only while its test switch is on.
class DisableOtherThanChina : public engine::Component {
 public:
  bool disableOtherThanChinaTest = false;

 protected:
  void OnEnable() override;
};

// Hidden on `runtimePlatform`, and with `disableIfChina` everywhere in the China edition.
class DisableOnPlatform : public engine::Component {
 public:
  engine::RuntimePlatform runtimePlatform = engine::RuntimePlatform::Android;
  bool disableIfChina = false;

 protected:
  void OnEnable() override;
};

// In the China edition the image on the same object shows `change` once its object starts.
class ChangeImageChina : public engine::Component {
 public:
  engine::SpriteRef change;

 protected:
  void Start() override;
};
