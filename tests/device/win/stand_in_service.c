/* A device-service library that fails the program's checks in one way each:
   STAND_IN_INIT_RESULT is what Init returns; STAND_IN_WITHOUT_DELETE leaves out
   one of the twelve exports. */
#include <stdint.h>

/* Each function marked with this appears in the DLL's export table, where the library is looked
   for. */
#define EXPORT __declspec(dllexport)

/* The result is fixed at build time; the tests build it as zero and as a negative number, and the
   binder refuses both. */
EXPORT int Init(int unused) { (void)unused; return STAND_IN_INIT_RESULT; }
EXPORT int Debug(void) { return 0; }
EXPORT int End(void) { return 0; }
EXPORT int RequestGetDeviceCount(const void* s, void* a, uint32_t b, uint32_t id, void* c) {
  (void)s; (void)a; (void)b; (void)id; (void)c; return 0;
}
/* Writes handle 1 through h only when h is non-null, then reports 1. */
EXPORT int RequestAsyncRead(const void* s, void* cb, uint32_t tag, uint32_t id, uint32_t* h) {
  (void)s; (void)cb; (void)tag; (void)id; if (h) *h = 1; return 1;
}
/* Same as the read request, but hands back handle 2. */
EXPORT int RequestStatusWrite(const void* s, void* cb, uint32_t tag, const void* d, uint32_t n,
                              uint32_t id, uint32_t* h) {
  (void)s; (void)cb; (void)tag; (void)d; (void)n; (void)id; if (h) *h = 2; return 1;
}
EXPORT int RequestWriteOne(const void* s, void* a, uint32_t b, const uint8_t* r, uint32_t n,
                           uint32_t id, void* c) {
  (void)s; (void)a; (void)b; (void)r; (void)n; (void)id; (void)c; return 0;
}
EXPORT int RequestWrite(void) { return 0; }
EXPORT int RequestStatusGet(void) { return 0; }
EXPORT int RequestStatusSetFeature(void) { return 0; }
EXPORT int DeleteRequestFromUnitId(uint32_t handle) { (void)handle; return 1; }
#ifndef STAND_IN_WITHOUT_DELETE
/* Compiled only when STAND_IN_WITHOUT_DELETE is undefined. */
EXPORT int DeleteRequestFromHandle(void) { return 0; }
#endif
