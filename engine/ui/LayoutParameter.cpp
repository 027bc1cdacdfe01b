// Layout parameters.
#include "engine/ui/LayoutParameter.h"

namespace engine::ui {

// Creates both parameter kinds with default values and autoreleases them, so a caller keeping one
// must retain it.
LayoutParameter* LayoutParameter::create() {
  auto* parameter = new LayoutParameter();
  parameter->autorelease();
  return parameter;
}

LinearLayoutParameter* LinearLayoutParameter::create() {
  auto* parameter = new LinearLayoutParameter();
  parameter->autorelease();
  return parameter;
}

}  // namespace engine::ui
