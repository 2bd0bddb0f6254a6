/* Linked into the Linux programs handed out: the .comment section, which names the compiler of
   every object with its distribution's build of it (Debian's 12.2.0-14 or 12.2.0-14+deb12u1),
   is left out of the program, so that the build ID the linker makes from its sections is the
   same whichever build of a compiler ran. Strip would take the section out later, but not the ID
   made from it. INSERT keeps the linker's own script for everything else. */
SECTIONS
{
  /DISCARD/ : { *(.comment) }
}
INSERT AFTER .text;
