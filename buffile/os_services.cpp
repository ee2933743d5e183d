/*
 * Swaps the shared service table; nested guards must end in reverse order.
 */
#include "buffile/os_services.h"

namespace lexiform {

OsServicesGuard::OsServicesGuard(const OsFileServices& services)
    : previous_(&CurrentOsServices()) {
  // Only the address is kept, so `services` must outlive the guard.
  CurrentOsTable = &services;
}

OsServicesGuard::~OsServicesGuard() { CurrentOsTable = previous_; }

}  // namespace lexiform
