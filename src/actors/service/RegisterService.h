#pragma once

namespace nk {

/// Registers the customer-service actions (orders, deliveries, simple stays, payment,
/// leaving, cleaning and the customer extras) and the service upgrades. Registers the
/// action and station classes they derive from first; safe to call more than once.
void RegisterService();

}  // namespace nk
