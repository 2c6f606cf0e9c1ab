/* The checksum routine from address ORIGIN (0 unless the build names
   another): it is position-independent, so its bytes run wherever the work
   area is, and the build links it at two origins to see the same bytes. */
ENTRY(entry)

MEMORY
{
  area (rwx) : ORIGIN = DEFINED(origin) ? origin : 0, LENGTH = 0x4000
}

SECTIONS
{
  .text : { *(.text) } > area
}
