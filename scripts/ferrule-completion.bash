# bash completion for ferrule: the option names, the values of the options
# that take one of a few words, .java files after -f, directories after
# -dir, any file after the options that name one and after "@".
# Installed as share/bash-completion/completions/ferrule.

_ferrule() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  local options="-f -dir -checkonly -diff -failonfindings -keeplineends
    -missingjavadoc -missingparam -missingreturn -missingthrows -fixme
    -checkfixme -layout -source -format -j -scope -disable -baseline
    -writebaseline -changes --help -help --version -version"
  local kinds="missing-javadoc param-not-documented param-not-in-code
    throws-not-documented throws-not-in-code return-for-void
    return-not-documented tag-not-standard tag-repeated tag-empty
    at-followed-by-space fixme-count comment-misplaced"
  case $prev in
    -f)
      COMPREPLY=($(compgen -f -X '!*.java' -- "$cur") $(compgen -d -S / -- "$cur"))
      compopt -o nospace 2>/dev/null
      return ;;
    -dir)
      COMPREPLY=($(compgen -d -- "$cur"))
      return ;;
    -baseline | -writebaseline | -changes)
      COMPREPLY=($(compgen -f -- "$cur"))
      return ;;
    -format)
      COMPREPLY=($(compgen -W "text gnu checkstyle sarif" -- "$cur"))
      return ;;
    -layout)
      COMPREPLY=($(compgen -W "fixed keep" -- "$cur"))
      return ;;
    -scope)
      COMPREPLY=($(compgen -W "public protected package private" -- "$cur"))
      return ;;
    -source)
      COMPREPLY=($(compgen -W "1.1 1.2 1.3 1.4 5 1.5 1.6 1.7 1.8 $(seq -s ' ' 6 25)" -- "$cur"))
      return ;;
    -disable)
      # One kind after the last comma of the list so far.
      local done=${cur%"${cur##*,}"}
      COMPREPLY=($(compgen -P "$done" -W "$kinds" -- "${cur##*,}"))
      return ;;
    -missingjavadoc | -missingparam | -missingreturn | -missingthrows | -fixme | -j)
      return ;;
  esac
  case $cur in
    @*)
      COMPREPLY=($(compgen -P @ -f -- "${cur#@}"))
      return ;;
  esac
  COMPREPLY=($(compgen -W "$options" -- "$cur"))
}
complete -F _ferrule ferrule
