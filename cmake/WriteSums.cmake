# Writes SHA256SUMS in the current folder for FILES (a list of names there), in the format
# `sha256sum --check SHA256SUMS` reads.
set(sums "")
foreach(file IN LISTS FILES)
    file(SHA256 ${file} sum)
    string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE SHA256SUMS "${sums}")
