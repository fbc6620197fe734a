/* The files that create carries as its raw-data resources 1001 to 1005, taken
   whole into its read-only data. RESOURCE_1001 ... RESOURCE_1005 name the
   files (resources/CMakeLists.txt). */

#define EMBED(id, file)              \
    .globl resource_##id##_begin;    \
    .globl resource_##id##_end;      \
    .balign 16;                      \
resource_##id##_begin:               \
    .incbin file;                    \
resource_##id##_end:

    .section .rodata
EMBED(1001, RESOURCE_1001)
EMBED(1002, RESOURCE_1002)
EMBED(1003, RESOURCE_1003)
EMBED(1004, RESOURCE_1004)
EMBED(1005, RESOURCE_1005)

    /* No executable stack is wanted. */
    .section .note.GNU-stack, "", @progbits
