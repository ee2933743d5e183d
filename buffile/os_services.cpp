#include "buffile/os_services.h"

namespace lexiform {

namespace {
const OsFileServices* g_current = nullptr;
}  // namespace

const OsFileServices& CurrentOsServices() {
  if (g_current == nullptr) g_current = &PosixOsServices();
  return *g_current;
}

OsServicesGuard::OsServicesGuard(const OsFileServices& services)
    : previous_(&CurrentOsServices()) {
  g_current = &services;
}

OsServicesGuard::~OsServicesGuard() { g_current = previous_; }

}  // namespace lexiform
