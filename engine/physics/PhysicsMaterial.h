// The surface of a physics shape: how heavy it is per area, how it bounces and how it grips.
#pragma once

namespace engine {

/// A shape's material. Every value is 0 unless given. Shapes refuse negative or non-finite values.
struct PhysicsMaterial {
  float density = 0.f;      ///< mass per square point; a shape's mass is density x area
  float restitution = 0.f;  ///< bounciness: 0 no bounce, 1 keeps the speed
  float friction = 0.f;     ///< 0 slides freely; usually 0..1

  constexpr PhysicsMaterial() = default;
  constexpr PhysicsMaterial(float d, float r, float f) : density(d), restitution(r), friction(f) {}

  constexpr bool operator==(const PhysicsMaterial& o) const {
    return density == o.density && restitution == o.restitution && friction == o.friction;
  }
  constexpr bool operator!=(const PhysicsMaterial& o) const { return !(*this == o); }
};

}  // namespace engine
