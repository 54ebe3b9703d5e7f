#pragma once
// A deep dive's plan found in multiple precision: the minibrot near the
// request's point, how deep the dive toward it goes, and its nucleus's
// reference orbit, which ends at the period.
#include <optional>

#include "fractal/deep/dive_plan.h"

namespace fractal::deep {

std::optional<DivePlan> SearchDive(const DiveRequest& request, OrbitWatch& watch);

}  // namespace fractal::deep
