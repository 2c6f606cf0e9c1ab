/* The checksum routine from address 0: it is position-independent, so its
   bytes run wherever the work area is. */
ENTRY(entry)

MEMORY
{
  area (rwx) : ORIGIN = 0, LENGTH = 0x10000
}

SECTIONS
{
  .text : { *(.text) } > area
}
