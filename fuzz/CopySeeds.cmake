# Copies the files of FROM that match one of PATTERNS (globs relative to FROM, at any depth) and are at most MAX_SIZE
# bytes into the flat folder TO. Each copy is named after its path, '/' becoming '_'.

file(REMOVE_RECURSE ${TO})
file(MAKE_DIRECTORY ${TO})
foreach(pattern IN LISTS PATTERNS)
    file(GLOB_RECURSE matches RELATIVE ${FROM} ${FROM}/${pattern})
    foreach(match IN LISTS matches)
        file(SIZE ${FROM}/${match} size)
        if(size LESS_EQUAL MAX_SIZE)
            string(REPLACE "/" "_" flat ${match})
            file(COPY_FILE ${FROM}/${match} ${TO}/${flat})
        endif()
    endforeach()
endforeach()
