/* The demo in page 0x3E, its reset vector where the monitor looks for it. */
ENTRY(start)

MEMORY
{
  page3e (rx) : ORIGIN = 0x4000, LENGTH = 0x4000
  vector (r)  : ORIGIN = 0xF7FE, LENGTH = 2
}

SECTIONS
{
  .text : { *(.text) } > page3e
  .reset_vector : { *(.reset_vector) } > vector
}
