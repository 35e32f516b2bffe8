/* The linkage of a function that a library of the driver exports. */
#ifndef VESK_EXPORT_H
#define VESK_EXPORT_H

#ifdef __cplusplus
#define VESK_C_LINKAGE extern "C"
#else
#define VESK_C_LINKAGE
#endif

#ifdef __ELF__
#define VESK_EXPORT VESK_C_LINKAGE __attribute__((visibility("default")))
#else
#define VESK_EXPORT VESK_C_LINKAGE /* the library's .def file names its exports */
#endif

#endif
